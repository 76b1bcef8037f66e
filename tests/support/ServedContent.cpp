/*
 * Runs the content server as a child process and aims Addressables at the catalog it serves. Serve
 * sets catalogUrl, which UseCatalog reads, and Counts asks the running server over HTTP, so Serve
 * has to come first.
 */
#include "tests/support/ServedContent.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/assets/Addressables.h"
#include "platform/net/WebRequest.h"

namespace testing_support {

void ServedContent::Serve(std::vector<std::string> faults) {
    server.reset();  // one at a time
    // Port 0 lets the system pick a free one; the real port comes back in the server's address.
    std::vector<std::string> args = {"--root", content.root().string(), "--port", "0"};
    args.insert(args.end(), faults.begin(), faults.end());
    server = std::make_unique<ServerProcess>("content/jellybox-content-server", args);
    ASSERT_TRUE(server->running());
    catalogUrl = server->address() + "catalog.json";
    UseCatalog();
}

void ServedContent::UseCatalog() const {
    platform::Addressables::Settings s;
    s.cacheFolder = cache.string();
    s.remoteCatalogs = {catalogUrl};
    platform::Addressables::Configure(s);
}

nlohmann::json ServedContent::Counts() const {
    platform::WebRequest r = platform::WebRequest::Get(server->address() + "_counts");
    (void)r.Send();
    while (!r.isDone()) {
        platform::WebRequest::PumpAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // With exceptions turned off, a body that is not JSON gives a discarded value.
    return nlohmann::json::parse(r.downloadText(), nullptr, false);
}

}  // namespace testing_support
