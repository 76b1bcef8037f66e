/*
 * Packs test content into zip archives and describes it in a JSON catalog. Bundles reach the disk
 * as they are added, while entries wait in memory as JSON text until the catalog is written. Sizes
 * and hashes are read back from the archives at that point, so a bundle must be added before the
 * catalog that should list it.
 */
#include "tests/support/ContentFolder.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/crypto/Digest.h"
#include "platform/zip/ZipWriter.h"
#include "tests/support/TempFolder.h"

namespace testing_support {

void ContentFolder::AddBundle(const std::string& name, const std::map<std::string, std::string>& entries) {
    std::filesystem::create_directories(root_ / "bundles");
    auto w = platform::ZipWriter::Create((root_ / "bundles" / (name + ".zip")).string());
    ASSERT_TRUE(w) << w.error();
    for (auto& [entry, bytes] : entries) {
        auto added = w.value()->AddBytes(entry, platform::ByteView(bytes));
        ASSERT_TRUE(added) << added.error();
    }
    auto closed = w.value()->Close();
    ASSERT_TRUE(closed) << closed.error();
    // Reached only when the archive closed without error. A failed ASSERT above returns from this
    // method alone, and the catalog then leaves the bundle out.
    bundleOrder_.push_back(name);
}

// The bundle names are not checked against the bundles added.
void ContentFolder::AddEntry(const std::string& address, const std::string& type, const std::string& id,
                             std::vector<std::string> bundles, std::vector<std::string> labels) {
    nlohmann::json e = {
        {"address", address}, {"type", type}, {"id", id}, {"bundles", bundles}, {"labels", labels}};
    entries_.push_back(e.dump());
}

int64_t ContentFolder::size(const std::string& bundle) const {
    return static_cast<int64_t>(std::filesystem::file_size(root_ / "bundles" / (bundle + ".zip")));
}

std::string ContentFolder::hash(const std::string& bundle) const {
    std::string bytes = ReadFile(root_ / "bundles" / (bundle + ".zip"));
    return platform::Digest::Hex(platform::Digest::Sha256(platform::ByteView(bytes)));
}

std::string ContentFolder::WriteCatalog(const std::string& file) {
    nlohmann::json doc = {
        {"name", file}, {"bundles", nlohmann::json::object()}, {"entries", nlohmann::json::array()}};
    for (auto& b : bundleOrder_)
        doc["bundles"][b] = {{"url", "bundles/" + b + ".zip"}, {"size", size(b)}, {"hash", hash(b)}};
    for (auto& e : entries_) doc["entries"].push_back(nlohmann::json::parse(e));
    // One string is written, hashed and returned, so the hash file matches the text the caller
    // gets.
    std::string text = doc.dump(1);
    WriteFile(root_ / file, text);
    // "catalog.json" gives "catalog.hash"; a name without a dot is kept whole, as substr then
    // takes everything.
    std::string stem = file.substr(0, file.rfind('.'));
    WriteFile(root_ / (stem + ".hash"),
              platform::Digest::Hex(platform::Digest::Sha256(platform::ByteView(text))));
    return text;
}

}  // namespace testing_support
