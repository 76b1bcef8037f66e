/*
 * Moves numbers and strings in and out of a byte buffer for the record templates. Reads check the
 * remaining length through Need before touching the input. After the first failure Need refuses
 * every request, so later reads give zero or empty values and a caller may test failed() after
 * several of them.
 */
#include "game/records/RecordFormat.h"

#include <cstring>

namespace RecordFormat {

void Writer::U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
}

void Writer::U32(uint32_t v) {
    // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8) U8(static_cast<uint8_t>(v >> shift));
}

void Writer::F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
}

void Writer::Str(std::string_view s) {
    U32(static_cast<uint32_t>(s.size()));
    out_.insert(out_.end(), s.begin(), s.end());
}

bool Reader::Need(size_t n) {
    if (failed()) return false;
    // at_ never passes the size, so the subtraction cannot wrap, whereas at_ + n could for a huge
    // n.
    if (in_.size - at_ >= n) return true;
    Fail("the list is cut off");
    return false;
}

void Reader::Fail(std::string why) {
    // The first reason is kept, since later errors merely follow from it. The text must not be
    // empty, because failed() tests for that.
    if (error_.empty()) error_ = std::move(why);
}

uint8_t Reader::U8() { return Need(1) ? in_.data[at_++] : 0; }

uint16_t Reader::U16() {
    if (!Need(2)) return 0;
    uint16_t v = static_cast<uint16_t>(in_.data[at_] | in_.data[at_ + 1] << 8);
    at_ += 2;
    return v;
}

uint32_t Reader::U32() {
    if (!Need(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in_.data[at_ + i]) << (8 * i);
    at_ += 4;
    return v;
}

float Reader::F32() {
    uint32_t bits = U32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

std::string Reader::Str() {
    uint32_t n = U32();
    if (!Need(n)) return {};
    std::string s(reinterpret_cast<const char*>(in_.data + at_), n);
    at_ += n;
    return s;
}

uint32_t Reader::Count(size_t minItemBytes) {
    uint32_t n = U32();
    if (failed()) return 0;
    // Multiplying in 64 bits keeps a large count from wrapping. With 12 bytes left, 5 items of 4
    // bytes need 20 and fail before any loop or allocation relies on the count.
    if (static_cast<uint64_t>(n) * minItemBytes > in_.size - at_) {
        Fail("a count of " + std::to_string(n) + " does not fit in the list");
        return 0;
    }
    return n;
}

void Reader::Skip(Kind kind, int depth) {
    switch (kind) {
        case Kind::Int32:
        case Kind::Float32: U32(); break;
        case Kind::String: Str(); break;
        case Kind::Int32List: {
            uint32_t n = Count(4);
            if (Need(size_t{n} * 4)) at_ += size_t{n} * 4;
            break;
        }
        case Kind::RecordList: {
            // Bounds the recursion, so damaged data cannot exhaust the stack.
            if (depth >= kMaxSkipDepth) {
                Fail("records nested too deeply");
                break;
            }
            Str();  // type name
            // The smallest record is a bare field count of 4 bytes.
            uint32_t n = Count(4);
            for (uint32_t i = 0; i < n && !failed(); ++i) {
                uint32_t fields = Count(9);
                for (uint32_t f = 0; f < fields && !failed(); ++f) {
                    Str();
                    Skip(static_cast<Kind>(U8()), depth + 1);
                }
            }
            break;
        }
        // Without a known kind the value's length is unknown, so the next field cannot be found.
        default: Fail("a field of unknown kind " + std::to_string(static_cast<int>(kind)));
    }
}

}  // namespace RecordFormat
