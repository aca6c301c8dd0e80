#pragma once

#include "vx/misc/Assert.h"
#include "vx/misc/TextConversion.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace vx
{

namespace detail
{
// Little-endian 16-bit words summed with a one-bit right rotation before each add; an odd last byte is
// paired with a zero high byte (the terminator). A result of 0 becomes 1: a stored 0 means "not computed".
uint16_t ComputeTextHash(const void* bytes, size_t byteCount);

// Logs "String length '<head><tail>' is too long, must be <capacity> chars" (category "core").
void ReportTooLong(std::string_view head, std::string_view tail, size_t capacity);
void ReportTooLong(std::u16string_view head, std::u16string_view tail, size_t capacity);
// The same line under the caller's category, for texts refused before they reach a string.
void ReportTooLong(const char* category, std::string_view text, size_t capacity);

// The length at most `length` that cuts `text` between characters: one less when the last unit kept would
// be the first half of a surrogate pair. Narrow text is cut where it is asked.
size_t WholeCharacterLength(std::string_view text, size_t length);
size_t WholeCharacterLength(std::u16string_view text, size_t length);
} // namespace detail

// A fixed-capacity string record with a cached 16-bit hash. The record is also the layout files store
// (little-endian): u16 size, u16 capacity N, u16 hash (0 = not computed), u16 spare, then N characters.
// Invariants: size <= N - 1, and every character from `size` to the end is zero, so the record written
// to a file is canonical. Text longer than N - 1 characters is cut (before a surrogate pair that would
// not fit whole) and logged.
template <typename CharT, size_t N> class String
{
    static_assert(std::is_same_v<CharT, char> || std::is_same_v<CharT, char16_t>, "narrow or UTF-16 text");
    static_assert(N >= 1 && N <= 0xFFFF, "capacity must fit the 16-bit field");

public:
    using View = std::basic_string_view<CharT>;
    static constexpr size_t StringLen = N;

    struct Record
    {
        uint16_t size;
        uint16_t capacity;
        mutable uint16_t hash; // filled in on first use, also on const strings
        mutable uint16_t spare;
        CharT text[N];
    };
    static constexpr size_t RecordSize = sizeof(Record);

    String() = default;
    // From zero-terminated text; a null pointer counts as empty.
    String(const CharT* text) { Write(0, ViewOf(text)); }
    explicit String(View text) { Write(0, text); }

    String& operator=(const CharT* text);
    void Assign(View text) { Write(0, text); }
    // Zero-terminated text (null counts as empty) of `charSize` bytes per character: 1 (UTF-8), 2 (UTF-16) or
    // 4 (UTF-32), converted to this string's encoding. Any other size assigns the empty text.
    void AssignText(int charSize, const void* text);

    size_t Length() const { return m_Bstr.size; }
    bool IsEmpty() const { return m_Bstr.size == 0; }
    static constexpr size_t Capacity() { return N; }
    const CharT* CStr() const { return m_Bstr.text; }
    View Text() const { return View(m_Bstr.text, m_Bstr.size); }

    // An index at or past Length() asserts; reading then gives 0 and writing goes nowhere.
    CharT operator[](size_t _ind) const;
    // Writable access: the cached hash is dropped, since the caller may change the character.
    CharT& operator[](size_t _ind);

    // The cached hash, computed and stored on first use.
    uint16_t Hash() const;
    static uint16_t ComputeHash(const void* bytes, size_t byteCount)
    {
        return detail::ComputeTextHash(bytes, byteCount);
    }
    // Zero-fills the characters after the text and stores its hash (records written to packages).
    void UpdateHash();

    // Length, then hash, then text; stores a missing hash into either string.
    bool Equals(const String& other) const;
    // -1, 0 or 1: characters compared as unsigned values up to the first difference or common terminator.
    int CompareText(const CharT* text) const;
    // The order of every ordered container keyed by these strings: by text, never by hash.
    static int Compare(const String& a, const String& b) { return a.CompareText(b.m_Bstr.text); }

    // Copies with text appended; the hash of the copy is not computed yet.
    String Append(View text) const;
    String Append(const CharT* text) const { return Append(ViewOf(text)); }
    String Append(const String& other) const { return Append(other.Text()); }
    String operator+(const CharT* text) const { return Append(ViewOf(text)); }

    // Reads a stored record: false, leaving this string unchanged, when the bytes are too few or the
    // record is not well-formed (capacity other than N, size past N - 1, missing terminator). The stored
    // hash is not trusted but recomputed.
    bool ReadRecord(const void* bytes, size_t byteCount);
    // Writes the canonical record, hash included, to RecordSize bytes at `out`.
    void WriteRecord(void* out) const;

    friend bool operator==(const String& a, const String& b) { return a.Equals(b); }

private:
    using Traits = std::char_traits<CharT>;

    // A null text counts as empty.
    template <typename SourceChar> static std::basic_string_view<SourceChar> ViewOf(const SourceChar* text)
    {
        return text ? std::basic_string_view<SourceChar>(text) : std::basic_string_view<SourceChar>();
    }

    // Puts `text` at character `offset` (at most Length()), cutting what does not fit.
    void Write(size_t offset, View text);
    template <typename SourceChar> void AssignConverted(const SourceChar* text);

    Record m_Bstr{0, static_cast<uint16_t>(N), 0, 0, {}};
};

using IdString = String<char, 88>;

// Orders strings as String::Compare does; usable as the comparator of std::map and std::set.
struct StringLess
{
    template <typename CharT, size_t N>
    bool operator()(const String<CharT, N>& a, const String<CharT, N>& b) const
    {
        return String<CharT, N>::Compare(a, b) < 0;
    }
};

template <typename CharT, size_t N> String<CharT, N>& String<CharT, N>::operator=(const CharT* text)
{
    Write(0, ViewOf(text));
    return *this;
}

template <typename CharT, size_t N> void String<CharT, N>::AssignText(int charSize, const void* text)
{
    switch (charSize)
    {
    case 1:
        AssignConverted(static_cast<const char*>(text));
        break;
    case 2:
        AssignConverted(static_cast<const char16_t*>(text));
        break;
    case 4:
        AssignConverted(static_cast<const char32_t*>(text));
        break;
    default:
        Write(0, View());
        break;
    }
}

template <typename CharT, size_t N>
template <typename SourceChar>
void String<CharT, N>::AssignConverted(const SourceChar* text)
{
    const std::basic_string_view<SourceChar> source = ViewOf(text);
    if constexpr (std::is_same_v<SourceChar, CharT>)
        Write(0, source);
    else if constexpr (std::is_same_v<CharT, char16_t> && std::is_same_v<SourceChar, char>)
        Write(0, misc::Utf8ToWide(source));
    else if constexpr (std::is_same_v<CharT, char16_t>)
        Write(0, misc::Utf32ToWide(source));
    else if constexpr (std::is_same_v<SourceChar, char16_t>)
        Write(0, misc::WideToUtf8(source));
    else
        Write(0, misc::Utf32ToUtf8(source));
}

template <typename CharT, size_t N> CharT String<CharT, N>::operator[](size_t _ind) const
{
    VX_ASSERT(_ind < m_Bstr.size);
    return _ind < m_Bstr.size ? m_Bstr.text[_ind] : CharT();
}

template <typename CharT, size_t N> CharT& String<CharT, N>::operator[](size_t _ind)
{
    VX_ASSERT(_ind < m_Bstr.size);
    if (_ind >= m_Bstr.size)
    {
        thread_local CharT t_Discarded;
        t_Discarded = CharT();
        return t_Discarded;
    }
    m_Bstr.hash = 0;
    return m_Bstr.text[_ind];
}

template <typename CharT, size_t N> uint16_t String<CharT, N>::Hash() const
{
    if (m_Bstr.hash == 0)
    {
        m_Bstr.spare = 0;
        m_Bstr.hash = ComputeHash(m_Bstr.text, m_Bstr.size * sizeof(CharT));
    }
    return m_Bstr.hash;
}

template <typename CharT, size_t N> void String<CharT, N>::UpdateHash()
{
    Traits::assign(m_Bstr.text + m_Bstr.size, N - m_Bstr.size, CharT());
    m_Bstr.hash = 0;
    Hash();
}

template <typename CharT, size_t N> bool String<CharT, N>::Equals(const String& other) const
{
    if (m_Bstr.size != other.m_Bstr.size || Hash() != other.Hash())
        return false;
    return Traits::compare(m_Bstr.text, other.m_Bstr.text, m_Bstr.size) == 0;
}

template <typename CharT, size_t N> int String<CharT, N>::CompareText(const CharT* text) const
{
    using Unit = std::make_unsigned_t<CharT>;
    for (const CharT* own = m_Bstr.text;; ++own, ++text)
    {
        const Unit a = static_cast<Unit>(*own);
        const Unit b = static_cast<Unit>(*text);
        if (a != b)
            return a < b ? -1 : 1;
        if (a == 0)
            return 0;
    }
}

template <typename CharT, size_t N> String<CharT, N> String<CharT, N>::Append(View text) const
{
    String result(*this);
    result.Write(m_Bstr.size, text);
    return result;
}

template <typename CharT, size_t N> bool String<CharT, N>::ReadRecord(const void* bytes, size_t byteCount)
{
    static_assert(std::endian::native == std::endian::little, "records are stored little-endian");
    if (byteCount < RecordSize)
        return false;
    Record record;
    std::memcpy(&record, bytes, RecordSize);
    if (record.capacity != N || record.size >= N || record.text[record.size] != CharT())
        return false;
    m_Bstr = record;
    UpdateHash();
    return true;
}

template <typename CharT, size_t N> void String<CharT, N>::WriteRecord(void* out) const
{
    Hash();
    std::memcpy(out, &m_Bstr, RecordSize);
}

template <typename CharT, size_t N> void String<CharT, N>::Write(size_t offset, View text)
{
    size_t length = text.size();
    if (offset + length >= N)
    {
        detail::ReportTooLong(View(m_Bstr.text, offset), text, N);
        length = detail::WholeCharacterLength(text, N - 1 - offset);
    }
    Traits::move(m_Bstr.text + offset, text.data(), length);
    Traits::assign(m_Bstr.text + offset + length, N - offset - length, CharT());
    m_Bstr.size = static_cast<uint16_t>(offset + length);
    m_Bstr.hash = 0;
    m_Bstr.spare = 0;
}

// The record layouts that files and other records embed.
template <typename CharT, size_t N> constexpr bool HasRecordLayout(size_t recordSize)
{
    using S = String<CharT, N>;
    using R = typename S::Record;
    return sizeof(S) == recordSize && sizeof(R) == recordSize && std::is_standard_layout_v<S> &&
           std::is_trivially_copyable_v<S> && offsetof(R, size) == 0 && offsetof(R, capacity) == 2 &&
           offsetof(R, hash) == 4 && offsetof(R, spare) == 6 && offsetof(R, text) == 8;
}
static_assert(HasRecordLayout<char, 88>(96));
static_assert(HasRecordLayout<char, 248>(256));
static_assert(HasRecordLayout<char, 24>(32));
static_assert(HasRecordLayout<char16_t, 124>(256));
static_assert(HasRecordLayout<char16_t, 112>(232));
static_assert(HasRecordLayout<char16_t, 4>(16));
static_assert(IdString::StringLen == 88);

} // namespace vx

template <typename CharT, size_t N> struct std::hash<vx::String<CharT, N>>
{
    size_t operator()(const vx::String<CharT, N>& text) const noexcept { return text.Hash(); }
};
