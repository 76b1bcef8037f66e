#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// Builds a folder of addressable content: bundles (zip archives under "bundles/") and a catalog
// that lists them with their sizes and hashes, with its hash file beside it.
class ContentFolder {
public:
    explicit ContentFolder(std::filesystem::path root) : root_(std::move(root)) {}

    // Packs the entries (name -> bytes) into "bundles/<name>.zip".
    void AddBundle(const std::string& name, const std::map<std::string, std::string>& entries);
    void AddEntry(const std::string& address, const std::string& type, const std::string& id,
                  std::vector<std::string> bundles, std::vector<std::string> labels = {});
    // Writes the catalog and its ".hash" (SHA-256 of the catalog); the catalog text.
    std::string WriteCatalog(const std::string& file = "catalog.json");

    int64_t size(const std::string& bundle) const;
    std::string hash(const std::string& bundle) const;
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
    std::vector<std::string> bundleOrder_;
    std::vector<std::string> entries_;  // JSON of each entry
};

}  // namespace testing_support
