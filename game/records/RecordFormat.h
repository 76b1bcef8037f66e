#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/ranking/CreateNickNameInfo.h"
#include "game/ranking/RankingSecret.h"
#include "game/records/InfiniteModeSaveData.h"
#include "platform/core/Result.h"
#include "platform/crypto/Bytes.h"

// The byte format of the stored record lists. Little-endian throughout:
//
//   list    := "JBRL" u16:version str:typeName u32:count record*
//   record  := u32:fieldCount (str:name u8:kind value)*
//   kind    := 1 int32 | 2 float32 | 3 str | 4 u32:n int32*n | 5 str:typeName u32:n record*n
//   str     := u32:byteLength UTF-8 bytes
//
// Fields go by name: a reader skips names it does not know and keeps the default of names that
// are missing, so records can grow without breaking older saves. A list of another record type,
// a field of the wrong kind, a cut-off or over-long buffer are errors.
namespace RecordFormat {

constexpr uint16_t kVersion = 1;

// Each stored record names its type and lists its fields.
inline const char* TypeName(const CreateNickNameInfo*) { return "CreateNickNameInfo"; }
inline const char* TypeName(const RankingSecret*) { return "RankingSecret"; }
inline const char* TypeName(const InfiniteModeJellyData*) { return "InfiniteModeJellyData"; }
inline const char* TypeName(const InfiniteModeSaveDataPref*) { return "InfiniteModeSaveDataPref"; }

template <class V>
void Fields(V& v, CreateNickNameInfo& r) {
    v("nickName", r.nickName);
    v("nationCode", r.nationCode);
}
template <class V>
void Fields(V& v, RankingSecret& r) {
    v("secret", r.secret);
}
template <class V>
void Fields(V& v, InfiniteModeJellyData& r) {
    v("iLevel", r.iLevel);
    v("vecSavePos_X", r.vecSavePos_X);
    v("vecSavePos_Y", r.vecSavePos_Y);
    v("vecSavePos_Z", r.vecSavePos_Z);
    v("vecLocalEulerAngles_X", r.vecLocalEulerAngles_X);
    v("vecLocalEulerAngles_Y", r.vecLocalEulerAngles_Y);
    v("vecLocalEulerAngles_Z", r.vecLocalEulerAngles_Z);
}
template <class V>
void Fields(V& v, InfiniteModeSaveDataPref& r) {
    v("listNextJelly", r.listNextJelly);
    v("listJellyData", r.listJellyData);
}

enum class Kind : uint8_t { Int32 = 1, Float32 = 2, String = 3, Int32List = 4, RecordList = 5 };

class Writer {
public:
    void U8(uint8_t v) { out_.push_back(v); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v);
    void Str(std::string_view s);
    platform::Bytes take() { return std::move(out_); }

private:
    platform::Bytes out_;
};

// Reads what a Writer wrote; the first read past the end (or any bad value) sets failed().
class Reader {
public:
    explicit Reader(platform::ByteView in) : in_(in) {}
    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32();
    std::string Str();
    // Passes over a field value this reader has no use for.
    void Skip(Kind kind, int depth = 0);
    // A count of items of at least `minItemBytes` each; fails when the rest cannot hold them.
    uint32_t Count(size_t minItemBytes);
    void Fail(std::string why);
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    bool atEnd() const { return at_ == in_.size; }

private:
    static constexpr int kMaxSkipDepth = 8;
    bool Need(size_t n);
    platform::ByteView in_;
    size_t at_ = 0;
    std::string error_;
};

template <class R>
void WriteRecord(Writer& w, const R& record);
template <class R>
void ReadRecord(Reader& r, R& record);

template <class R>
void WriteRecords(Writer& w, const std::vector<R>& records) {
    w.Str(TypeName(static_cast<const R*>(nullptr)));
    w.U32(static_cast<uint32_t>(records.size()));
    for (const R& rec : records) WriteRecord(w, rec);
}

template <class R>
std::vector<R> ReadRecords(Reader& r) {
    std::vector<R> out;
    std::string type = r.Str();
    if (r.failed()) return out;
    if (type != TypeName(static_cast<const R*>(nullptr))) {
        r.Fail("a list of " + type + " where " + TypeName(static_cast<const R*>(nullptr)) + " was expected");
        return out;
    }
    uint32_t n = r.Count(4);
    for (uint32_t i = 0; i < n && !r.failed(); ++i) ReadRecord(r, out.emplace_back());
    return out;
}

struct FieldCounter {
    uint32_t n = 0;
    template <class T>
    void operator()(const char*, T&) {
        ++n;
    }
};

struct FieldWriter {
    Writer& w;
    void operator()(const char* name, int& v) {
        Head(name, Kind::Int32);
        w.I32(v);
    }
    void operator()(const char* name, float& v) {
        Head(name, Kind::Float32);
        w.F32(v);
    }
    void operator()(const char* name, std::string& v) {
        Head(name, Kind::String);
        w.Str(v);
    }
    void operator()(const char* name, std::vector<int>& v) {
        Head(name, Kind::Int32List);
        w.U32(static_cast<uint32_t>(v.size()));
        for (int x : v) w.I32(x);
    }
    template <class R>
    void operator()(const char* name, std::vector<R>& v) {
        Head(name, Kind::RecordList);
        WriteRecords(w, v);
    }
    void Head(const char* name, Kind kind) {
        w.Str(name);
        w.U8(static_cast<uint8_t>(kind));
    }
};

// Offers one stored field to each field of the record; the one with its name reads it.
struct FieldReader {
    Reader& r;
    const std::string& name;
    Kind kind;
    bool taken = false;

    void operator()(const char* field, int& v) {
        if (Take(field, Kind::Int32)) v = r.I32();
    }
    void operator()(const char* field, float& v) {
        if (Take(field, Kind::Float32)) v = r.F32();
    }
    void operator()(const char* field, std::string& v) {
        if (Take(field, Kind::String)) v = r.Str();
    }
    void operator()(const char* field, std::vector<int>& v) {
        if (!Take(field, Kind::Int32List)) return;
        uint32_t n = r.Count(4);
        v.clear();
        for (uint32_t i = 0; i < n && !r.failed(); ++i) v.push_back(r.I32());
    }
    template <class R>
    void operator()(const char* field, std::vector<R>& v) {
        if (Take(field, Kind::RecordList)) v = ReadRecords<R>(r);
    }
    bool Take(const char* field, Kind expected) {
        if (taken || name != field) return false;
        taken = true;
        if (kind == expected) return true;
        r.Fail("field " + name + " has the wrong kind");
        return false;
    }
};

template <class R>
void WriteRecord(Writer& w, const R& record) {
    R copy = record;  // the field lists take non-const references
    FieldCounter count;
    Fields(count, copy);
    w.U32(count.n);
    FieldWriter fw{w};
    Fields(fw, copy);
}

template <class R>
void ReadRecord(Reader& r, R& record) {
    uint32_t n = r.Count(9);  // the smallest field: empty name, kind, 4-byte value
    for (uint32_t i = 0; i < n && !r.failed(); ++i) {
        std::string name = r.Str();
        auto kind = static_cast<Kind>(r.U8());
        if (r.failed()) return;
        FieldReader fr{r, name, kind};
        Fields(fr, record);
        if (!fr.taken) r.Skip(kind);
    }
}

// The whole list as bytes.
template <class R>
platform::Bytes Write(const std::vector<R>& records) {
    Writer w;
    for (char c : std::string_view("JBRL")) w.U8(static_cast<uint8_t>(c));
    w.U16(kVersion);
    WriteRecords(w, records);
    return w.take();
}

// The list, or why the bytes are not one.
template <class R>
platform::Result<std::vector<R>> Read(platform::ByteView bytes) {
    Reader r(bytes);
    std::string magic;
    for (int i = 0; i < 4; ++i) magic += static_cast<char>(r.U8());
    if (!r.failed() && magic != "JBRL") r.Fail("not a record list");
    uint16_t version = r.U16();
    if (!r.failed() && version != kVersion)
        r.Fail("record list version " + std::to_string(version) + " is unknown");
    std::vector<R> out;
    if (!r.failed()) out = ReadRecords<R>(r);
    if (!r.failed() && !r.atEnd()) r.Fail("bytes after the end of the list");
    if (r.failed()) return platform::Failure{r.error()};
    return out;
}

}  // namespace RecordFormat
