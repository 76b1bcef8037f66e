#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Bytes = std::vector<unsigned char>;

// A read-only view of bytes, made from text (its UTF-8 bytes) or from Bytes.
struct ByteView {
    const unsigned char* data = nullptr;
    size_t size = 0;

    ByteView() = default;
    ByteView(std::string_view s) : data(reinterpret_cast<const unsigned char*>(s.data())), size(s.size()) {}
    ByteView(const std::string& s) : ByteView(std::string_view(s)) {}
    ByteView(const char* s) : ByteView(std::string_view(s)) {}
    ByteView(const Bytes& b) : data(b.data()), size(b.size()) {}

    std::string str() const { return std::string(reinterpret_cast<const char*>(data), size); }
};

}  // namespace platform
