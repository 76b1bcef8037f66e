#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/ContentFolder.h"
#include "tests/support/ServerProcess.h"

namespace testing_support {

// A content folder served by servers/content on a free loopback port, with the content layer
// pointed at its catalog and at a cache folder of its own.
class ServedContent {
public:
    explicit ServedContent(const std::filesystem::path& root)
        : content(root / "served"), cache(root / "cache") {}

    // Starts (or restarts) the server with these faults ("--slow", "/bundles/x.zip:600", ...).
    void Serve(std::vector<std::string> faults = {});
    // A fresh start of the content layer on the catalog (as after the program restarts).
    void UseCatalog() const;
    // Requests per path the server has seen.
    nlohmann::json Counts() const;
    void Stop() { server.reset(); }

    ContentFolder content;
    std::filesystem::path cache;
    std::string catalogUrl;

private:
    std::unique_ptr<ServerProcess> server;
};

}  // namespace testing_support
