/*
 * Turns a map of loosely typed parameters into a JSON object and writes the event to the framework
 * log. SendAnalyticsEvent passes each value through Convert, which decides what the event carries,
 * and uses Shown only for the text of log lines. No state is kept between calls.
 */
#include "game/boot/AnalyticsHandler.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "framework/log/HCLogUtility.h"
#include "platform/device/Device.h"

using HALCY::Common::HCLogUtility;

namespace {

// The value as the event carries it; null for an unsupported type or no value.
nlohmann::json Convert(const std::any& value) {
    if (const auto* s = std::any_cast<std::string>(&value)) return *s;
    // A null C string becomes empty text, because building a std::string from a null pointer is
    // undefined.
    if (const auto* c = std::any_cast<const char*>(&value)) return *c ? std::string(*c) : std::string();
    if (const auto* d = std::any_cast<double>(&value)) return *d;
    if (const auto* f = std::any_cast<float>(&value)) return static_cast<double>(*f);
    if (const auto* l = std::any_cast<int64_t>(&value)) return *l;
    if (const auto* i = std::any_cast<int32_t>(&value)) return static_cast<int64_t>(*i);
    return nullptr;
}

// Falls back in steps: text without JSON quotes, numbers as JSON, then bool and the type's name,
// which Convert does not accept, so a warning can still show what was dropped.
std::string Shown(const std::any& value) {
    if (!value.has_value()) return "null";
    nlohmann::json j = Convert(value);
    if (j.is_string()) return j.get<std::string>();
    if (!j.is_null()) return j.dump();
    if (const auto* b = std::any_cast<bool>(&value)) return *b ? "True" : "False";
    return std::string("<") + value.type().name() + ">";
}

}  // namespace

void AnalyticsHandler::SendAnalyticsEvent(const std::string& eventName, const Parameters* parameters) {
    const std::string tag = kTag;
    if (eventName.empty()) {
        HCLogUtility::LogError(tag + " The event name cannot be null or empty.");
        return;
    }
    nlohmann::json sent = nlohmann::json::object();
    if (parameters)
        for (const auto& [name, value] : *parameters) {
            nlohmann::json v = Convert(value);
            if (v.is_null())
                HCLogUtility::LogWarning(tag + " Unsupported parameter {0} = {1}; left out.", name,
                                         Shown(value));
            else
                sent[name] = std::move(v);
        }
    const std::string platformName = platform::Device::platformName();
    // Entries in sent come only from the parameter map, so a non-empty object means the pointer is
    // not null and the loop below may dereference it.
    if (!sent.empty()) {
        HCLogUtility::Log(tag + " Event {0} {1}", eventName, sent.dump());
        HCLogUtility::Log(tag + " Platform: {0}, event: {1}, parameters: {2}", platformName, eventName,
                          static_cast<int>(sent.size()));
        for (const auto& [name, value] : *parameters)
            HCLogUtility::Log(tag + "   {0} = {1}", name, Shown(value));
    } else {
        HCLogUtility::Log(tag + " Event {0}", eventName);
        HCLogUtility::Log(tag + " Platform: {0}, event: {1}", platformName, eventName);
    }
}
