#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "platform/ZazudiError.h"

// File records are little-endian and encoded field by field, never by dumping structs.
namespace zazudi::platform {

// On a little-endian processor a field is its bytes as they stand, copied whole: one load or store.
// The loops over the bytes were not always merged into one (the index hash read its words a byte at
// a time).
template <typename Unsigned>
inline Unsigned getLittleEndian(const void* in) {
    Unsigned value = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&value, in, sizeof value);
    } else {
        const auto* p = static_cast<const unsigned char*>(in);
        for (std::size_t i = sizeof value; i-- > 0;) value = static_cast<Unsigned>((value << 8) | p[i]);
    }
    return value;
}
template <typename Unsigned>
inline void putLittleEndian(void* out, Unsigned value) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &value, sizeof value);
    } else {
        auto* p = static_cast<unsigned char*>(out);
        for (std::size_t i = 0; i < sizeof value; ++i) p[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

inline void putUInt16(void* out, std::uint16_t value) { putLittleEndian(out, value); }
inline void putUInt32(void* out, std::uint32_t value) { putLittleEndian(out, value); }
inline void putUInt64(void* out, std::uint64_t value) { putLittleEndian(out, value); }
inline std::uint16_t getUInt16(const void* in) { return getLittleEndian<std::uint16_t>(in); }
inline std::uint32_t getUInt32(const void* in) { return getLittleEndian<std::uint32_t>(in); }
inline std::uint64_t getUInt64(const void* in) { return getLittleEndian<std::uint64_t>(in); }

inline void putInt16(void* out, std::int16_t value) { putUInt16(out, static_cast<std::uint16_t>(value)); }
inline void putInt32(void* out, std::int32_t value) { putUInt32(out, static_cast<std::uint32_t>(value)); }
inline void putInt64(void* out, std::int64_t value) { putUInt64(out, static_cast<std::uint64_t>(value)); }
inline void putFloat32(void* out, float value) { putUInt32(out, std::bit_cast<std::uint32_t>(value)); }
inline void putFloat64(void* out, double value) { putUInt64(out, std::bit_cast<std::uint64_t>(value)); }

inline std::int16_t getInt16(const void* in) { return static_cast<std::int16_t>(getUInt16(in)); }
inline std::int32_t getInt32(const void* in) { return static_cast<std::int32_t>(getUInt32(in)); }
inline std::int64_t getInt64(const void* in) { return static_cast<std::int64_t>(getUInt64(in)); }
inline float getFloat32(const void* in) { return std::bit_cast<float>(getUInt32(in)); }
inline double getFloat64(const void* in) { return std::bit_cast<double>(getUInt64(in)); }

// Appends fields to a byte string in file order.
class ByteWriter {
public:
    void int8(std::int8_t value) { bytes_ += static_cast<char>(value); }
    void uint8(std::uint8_t value) { bytes_ += static_cast<char>(value); }
    void int16(std::int16_t value) { append<2>(putInt16, value); }
    void int32(std::int32_t value) { append<4>(putInt32, value); }
    void uint32(std::uint32_t value) { append<4>(putUInt32, value); }
    void int64(std::int64_t value) { append<8>(putInt64, value); }
    void float32(float value) { append<4>(putFloat32, value); }
    void float64(double value) { append<8>(putFloat64, value); }
    // Every value in turn, as float64 would append them one by one.
    void float64s(std::span<const double> values) { appendAll<8>(putFloat64, values); }
    void int32s(std::span<const std::int32_t> values) { appendAll<4>(putInt32, values); }
    void raw(std::string_view bytes) { bytes_.append(bytes); }
    // Room for this many bytes in all, so that a long file is not copied as it grows.
    void reserve(std::size_t bytes) { bytes_.reserve(bytes); }
    void zeros(std::size_t count) { bytes_.append(count, '\0'); }
    // A fixed-width Windows-1252 text field (see Cp1252.h).
    void fixedText(std::string_view utf8, std::size_t width);

    const std::string& bytes() const noexcept { return bytes_; }
    std::string take() noexcept { return std::move(bytes_); }

private:
    template <std::size_t N, typename F, typename T>
    void append(F put, T value) {
        char buffer[N];
        put(buffer, value);
        bytes_.append(buffer, N);
    }
    // On a little-endian processor the values' bytes are the fields already: one copy of them all.
    template <std::size_t N, typename F, typename T>
    void appendAll(F put, std::span<const T> values) {
        static_assert(sizeof(T) == N);
        if constexpr (std::endian::native == std::endian::little) {
            bytes_.append(reinterpret_cast<const char*>(values.data()), values.size_bytes());
        } else {
            const std::size_t start = bytes_.size();
            bytes_.resize(start + N * values.size());
            for (std::size_t i = 0; i < values.size(); ++i) put(bytes_.data() + start + N * i, values[i]);
        }
    }
    std::string bytes_;
};

// Compares fields, in file order, with bytes written before: whether a ByteWriter given the same
// fields would write them again, without building them. Stops comparing at the first field that
// differs or runs past the end.
class ByteMatcher {
public:
    explicit ByteMatcher(std::string_view bytes) : bytes_(bytes) {}

    void int32(std::int32_t value) { match<4>(putInt32, value); }
    void float64(double value) { match<8>(putFloat64, value); }
    void float64s(std::span<const double> values) { matchAll<8>(putFloat64, values); }
    void int32s(std::span<const std::int32_t> values) { matchAll<4>(putInt32, values); }
    void zeros(std::size_t count);
    // A fixed-width Windows-1252 text field (see Cp1252.h).
    void fixedText(std::string_view utf8, std::size_t width);

    // Every field so far matched, and the bytes hold no more.
    bool matchesAll() const noexcept { return matching_ && position_ == bytes_.size(); }
    bool matching() const noexcept { return matching_; }

private:
    // The next count bytes, null (and no longer matching) past the end or after a difference.
    const char* next(std::size_t count) {
        if (!matching_ || count > bytes_.size() - position_) {
            matching_ = false;
            return nullptr;
        }
        const char* field = bytes_.data() + position_;
        position_ += count;
        return field;
    }
    void same(const void* field, std::size_t count) {
        const char* stored = next(count);
        // An empty run's data may be null, which memcmp may not be given even for no bytes.
        matching_ = stored != nullptr && (count == 0 || std::memcmp(stored, field, count) == 0);
    }
    template <std::size_t N, typename F, typename T>
    void match(F put, T value) {
        char buffer[N];
        put(buffer, value);
        same(buffer, N);
    }
    template <std::size_t N, typename F, typename T>
    void matchAll(F put, std::span<const T> values) {
        static_assert(sizeof(T) == N);
        if constexpr (std::endian::native == std::endian::little) {
            same(values.data(), values.size_bytes());
        } else {
            for (const T value : values) match<N>(put, value);
        }
    }

    std::string_view bytes_;
    std::size_t position_ = 0;
    bool matching_ = true;
};

// Reads fields in file order from a byte range. Reading past the end throws a ZazudiError with
// the text given at construction, so a truncated record is a file error and never an overrun.
class ByteReader {
public:
    ByteReader(std::string_view bytes, std::string errorText)
        : bytes_(bytes), errorText_(std::move(errorText)) {}

    std::int8_t int8() { return static_cast<std::int8_t>(*take(1)); }
    std::uint8_t uint8() { return static_cast<std::uint8_t>(*take(1)); }
    std::int16_t int16() { return getInt16(take(2)); }
    std::int32_t int32() { return getInt32(take(4)); }
    std::uint32_t uint32() { return getUInt32(take(4)); }
    std::int64_t int64() { return getInt64(take(8)); }
    float float32() { return getFloat32(take(4)); }
    double float64() { return getFloat64(take(8)); }
    std::string_view raw(std::size_t count) { return {take(count), count}; }
    void skip(std::size_t count) { take(count); }
    // A fixed-width Windows-1252 text field, returned as UTF-8 (see Cp1252.h).
    std::string fixedText(std::size_t width);

    std::size_t position() const noexcept { return position_; }
    std::size_t remaining() const noexcept { return bytes_.size() - position_; }
    bool atEnd() const noexcept { return position_ == bytes_.size(); }
    // Throws the reader's error unless at least count bytes remain.
    void require(std::size_t count) const;

private:
    const char* take(std::size_t count);

    std::string_view bytes_;
    std::string errorText_;
    std::size_t position_ = 0;
};

} // namespace zazudi::platform
