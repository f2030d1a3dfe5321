#pragma once

// What the secret rules share: character classes, a forward-only reader and
// the tests that tell a random key from a word or a placeholder.

#include <QStringTokenizer>
#include <QStringView>

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <string_view>

namespace tamo::secrettext {

enum CharClass : quint16 {
    Upper = 0x001,
    Lower = 0x002,
    Digit = 0x004,
    Underscore = 0x008,
    Dash = 0x010,
    PlusOrSlash = 0x020,
    Blank = 0x040,
    Quote = 0x080,
    Dot = 0x100,
    Equals = 0x200,
    HexLetter = 0x400, // a-f and A-F
    Dollar = 0x800,
    Percent = 0x1000,
    Colon = 0x2000,
};

constexpr quint16 Letter = Upper | Lower;
constexpr quint16 Base62 = Letter | Digit;
constexpr quint16 Word = Base62 | Underscore;
// What tokens are made of: a token starts and ends where these characters do.
constexpr quint16 TokenChar = Word | Dash;
constexpr quint16 Base64 = Base62 | PlusOrSlash;
constexpr quint16 Hex = Digit | HexLetter;

constexpr std::array<quint16, 128> charClasses = [] {
    std::array<quint16, 128> table{};
    const auto add = [&table](std::string_view chars, quint16 charClass) {
        for (char c : chars)
            table[size_t(c)] |= charClass;
    };
    add("ABCDEFGHIJKLMNOPQRSTUVWXYZ", Upper);
    add("abcdefghijklmnopqrstuvwxyz", Lower);
    add("0123456789", Digit);
    add("abcdefABCDEF", HexLetter);
    add("_", Underscore);
    add("-", Dash);
    add("+/", PlusOrSlash);
    add(" \t\r\n", Blank);
    add("\"'`", Quote);
    add(".", Dot);
    add("=", Equals);
    add("$", Dollar);
    add("%", Percent);
    add(":", Colon);
    return table;
}();

inline bool is(QChar c, quint16 classes)
{
    return c.unicode() < charClasses.size() && (charClasses[c.unicode()] & classes);
}

inline bool containsAny(QStringView body, quint16 classes)
{
    return std::any_of(body.begin(), body.end(), [classes](QChar c) { return is(c, classes); });
}

constexpr qsizetype anyLength = std::numeric_limits<qsizetype>::max() - 1;

// Reads a candidate left to right. Every step only moves forward, so a check
// costs at most the length of what it reads.
class Reader
{
public:
    explicit Reader(QStringView text) : m_rest(text) {}

    QStringView rest() const { return m_rest; }

    // Plain loops rather than QStringView::startsWith: most candidates fail on
    // their second character, and the scan makes millions of these calls.
    bool skip(std::u16string_view literal)
    {
        if (m_rest.size() < qsizetype(literal.size()))
            return false;
        for (size_t i = 0; i < literal.size(); ++i) {
            if (m_rest[i].unicode() != literal[i])
                return false;
        }
        m_rest = m_rest.sliced(literal.size());
        return true;
    }

    // The longest run of characters of `classes`, at most `limit` long.
    QStringView take(quint16 classes, qsizetype limit = anyLength)
    {
        return takeWhile([classes](QChar c) { return is(c, classes); }, limit);
    }

    template<typename Predicate>
    QStringView takeWhile(Predicate accepts, qsizetype limit = anyLength)
    {
        const qsizetype end = std::min(m_rest.size(), limit);
        qsizetype length = 0;
        while (length < end && accepts(m_rest[length]))
            ++length;
        const QStringView run = m_rest.first(length);
        m_rest = m_rest.sliced(length);
        return run;
    }

    QStringView peek(quint16 classes, qsizetype limit) const { return Reader(*this).take(classes, limit); }

    bool atTokenEnd() const { return m_rest.isEmpty() || !is(m_rest.front(), TokenChar); }

    // Line breaks may also be the "\n" escapes of text copied out of JSON.
    void skipLineBreaks()
    {
        while (!take(Blank).isEmpty() || skip(u"\\n") || skip(u"\\r")) {
        }
    }

    // Stops at a newline or at the backslash of an escaped one.
    void skipToLineBreak(qsizetype limit)
    {
        takeWhile([](QChar c) { return c != u'\n' && c != u'\\'; }, limit);
    }

private:
    QStringView m_rest;
};

// Whether `body` holds at least `wanted` different characters: placeholders
// such as "xxxx…" and "1234…" hold few.
inline bool hasDistinctChars(QStringView body, int wanted)
{
    std::array<bool, 128> seen{};
    int distinct = 0;
    for (QChar c : body) {
        if (c.unicode() >= seen.size() || seen[c.unicode()])
            continue;
        seen[c.unicode()] = true;
        if (++distinct == wanted)
            return true;
    }
    return false;
}

inline bool isVaried(QStringView body)
{
    return hasDistinctChars(body, 6);
}

// A random key over letters of both cases uses both; placeholders and words
// joined by dashes seldom do.
inline bool isMixedCaseRandom(QStringView body)
{
    return containsAny(body, Upper) && containsAny(body, Lower) && isVaried(body);
}

// Random letters switch case often and put capitals side by side;
// camelCase and PascalCase names do neither.
inline bool isRandomLetterMix(QStringView body)
{
    qsizetype switches = 0;
    bool upperPair = false;
    for (qsizetype i = 1; i < body.size(); ++i) {
        const bool upper = is(body[i], Upper);
        const bool upperBefore = is(body[i - 1], Upper);
        switches += (upper && is(body[i - 1], Lower)) || (is(body[i], Lower) && upperBefore);
        upperPair = upperPair || (upper && upperBefore);
    }
    return body.size() >= 12 && upperPair && switches * 3 >= body.size() && isMixedCaseRandom(body);
}

// Whether most of `body`'s lower-case runs spell words: three or more
// letters, maybe capitalised, holding a vowel and no five consonants in a row.
// Names are made of words (undefinedExceptionName2, QueryDirectRendering);
// generated tokens seldom hold more than a few letters of one.
inline bool looksLikeWords(QStringView body)
{
    const auto isVowel = [](QChar c) { return std::u16string_view(u"aeiouAEIOU").find(c.unicode()) != std::u16string_view::npos; };
    qsizetype inWords = 0;
    qsizetype letters = 0;
    qsizetype inLongerWords = 0;
    qsizetype longestWord = 0;
    int words = 0;
    qsizetype longRunLetters = 0;
    for (qsizetype at = 0; at < body.size();) {
        qsizetype end = at;
        if (is(body[at], Upper) && at + 1 < body.size() && is(body[at + 1], Lower))
            ++end;
        const quint16 runCase = is(body[end], Lower) ? Lower : Upper;
        while (end < body.size() && is(body[end], runCase)
               && !(runCase == Upper && end + 1 < body.size() && is(body[end + 1], Lower) && end - at >= 2))
            ++end;
        if (end == at) {
            ++at;
            continue;
        }
        const QStringView run = body.sliced(at, end - at);
        int consonants = 0;
        bool cluster = false;
        bool vowel = false;
        for (QChar c : run) {
            consonants = isVowel(c) ? 0 : consonants + 1;
            cluster = cluster || consonants >= 5;
            vowel = vowel || isVowel(c);
        }
        // Capitals alone are acronyms (DRI, XF) or random: they count for neither side.
        if (containsAny(run, Lower)) {
            letters += run.size();
            longRunLetters += run.size() >= 3 ? run.size() : 0;
            if (run.size() >= 3 && vowel && !cluster) {
                inWords += run.size();
                inLongerWords += run.size() >= 4 ? run.size() : 0;
                ++words;
                longestWord = std::max(longestWord, run.size());
            }
        }
        at = end;
    }
    // Random letters make words of three now and then, of four seldom, a
    // long one hardly ever, and hardly ever only words with few digits:
    // names of short words need more of them.
    constexpr qsizetype longWord = 7;
    const auto most = [letters](qsizetype inWords) { return letters > 0 && inWords * 5 >= letters * 4; };
    constexpr int manyWords = 6;
    const qsizetype digits = std::count_if(body.begin(), body.end(), [](QChar c) { return is(c, Digit); });
    const bool allWords = words >= manyWords && inWords == longRunLetters && digits * 10 <= body.size();
    return (most(inWords) && longestWord >= longWord) || most(inLongerWords) || allWords;
}

// Whether `part`, letters of any script, is cased as a word is: all lower
// case, all capitals, or a capital then lower case; a lone ASCII run of
// four or more holds a vowel. Generated letters switch case at random.
inline bool isCasedAsAWord(QStringView part)
{
    qsizetype capitals = 0;
    bool lowerSeen = false;
    bool vowel = false;
    bool ascii = true;
    for (qsizetype at = 0; at < part.size(); ++at) {
        const QChar c = part[at];
        ascii = ascii && c.unicode() < 0x80;
        vowel = vowel || std::u16string_view(u"aeiouyAEIOUY").find(c.unicode()) != std::u16string_view::npos;
        if (c.isUpper()) {
            if (lowerSeen)
                return false;
            ++capitals;
        } else if (c.isLower()) {
            if (capitals > 1)
                return false;
            lowerSeen = true;
        }
    }
    constexpr qsizetype minVowelled = 4;
    return !ascii || part.size() < minVowelled || vowel;
}

// Whether `value` is made of words in any script, maybe with numbers of
// their own between them: a label ("Contraseña", "Nuværende adgangskode",
// "Parolayı Sıfırla") or a rule (required|alpha_dash|string|max:255). A
// generated value mixes digits into its letters or switches case at random.
inline bool isMadeOfWords(QStringView value)
{
    bool word = false;
    for (qsizetype at = 0; at < value.size();) {
        const auto isLetter = [](QChar c) { return c.isLetter() || c.isMark(); };
        qsizetype end = at;
        while (end < value.size() && (isLetter(value[end]) || value[end].isDigit()))
            ++end;
        const QStringView part = value.sliced(at, end - at);
        const bool number = std::all_of(part.begin(), part.end(), [](QChar c) { return c.isDigit(); });
        const bool letters = std::all_of(part.begin(), part.end(), isLetter);
        if (!number && !(letters && isCasedAsAWord(part)))
            return false;
        // Short ASCII runs are as often random chunks between symbols: one word at least is longer.
        constexpr qsizetype minWord = 4;
        const bool ascii = std::all_of(part.begin(), part.end(), [](QChar c) { return c.unicode() < 0x80; });
        word = word || (letters && !part.isEmpty() && (part.size() >= minWord || !ascii));
        at = end + 1;
    }
    return word;
}

// Names joined by underscores, every part short: NID_aes_256_cbc, MAX_KEY_BYTES_V2.
inline bool isChainOfShortNames(QStringView body)
{
    constexpr qsizetype maxPart = 12;
    constexpr int minParts = 3;
    int parts = 0;
    for (QStringView part : body.tokenize(u'_')) {
        if (part.size() > maxPart)
            return false;
        ++parts;
    }
    return parts >= minParts;
}

// Random hex has letters and digits; a run of one or the other is a number or a word.
inline bool isRandomHex(QStringView body)
{
    return containsAny(body, Digit) && containsAny(body, HexLetter) && isVaried(body);
}

// Keys of one case: letters mixed with digits.
inline bool isRandomUpperDigits(QStringView body)
{
    return containsAny(body, Upper) && containsAny(body, Digit) && isVaried(body);
}

inline bool isRandomLowerDigits(QStringView body)
{
    return containsAny(body, Lower) && containsAny(body, Digit) && isVaried(body);
}

// Short prefixes also start identifiers; a random key has digits as well.
inline bool isRandomBase62(QStringView body)
{
    return isMixedCaseRandom(body) && containsAny(body, Digit);
}

// A body a generator made rather than a person naming something.
inline bool looksGenerated(QStringView body)
{
    return isRandomBase62(body) && !looksLikeWords(body) && !isChainOfShortNames(body);
}

// Hex pairs joined by colons: a key's fingerprint, printed to compare, not to keep secret.
inline bool isFingerprint(QStringView value)
{
    constexpr qsizetype minPairs = 8;
    if (value.size() < minPairs * 3 - 1 || value.size() % 3 != 2)
        return false;
    for (qsizetype at = 0; at < value.size(); ++at) {
        if (at % 3 == 2 ? value[at] != u':' : !is(value[at], Hex))
            return false;
    }
    return true;
}

// Providers that issue either hex or mixed-case keys under one name.
inline bool isRandomKey(QStringView body)
{
    return isMixedCaseRandom(body) || isRandomHex(body);
}

// 8-4-4-4-12 hex digits.
inline bool isUuid(QStringView body)
{
    if (body.size() != 36)
        return false;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const bool dashWanted = i == 8 || i == 13 || i == 18 || i == 23;
        if (dashWanted ? body[i] != u'-' : !is(body[i], Hex))
            return false;
    }
    return isVaried(body);
}

// Where the line above the one holding `at` starts, looking back at most
// `maxDistance` characters: the context a value's name or provider sits in.
inline qsizetype startOfLineAbove(QStringView text, qsizetype at, qsizetype maxDistance)
{
    qsizetype from = at;
    for (int lineBreaks = 0; from > 0 && at - from < maxDistance; --from) {
        if (text[from - 1] == u'\n' && ++lineBreaks == 2)
            break;
    }
    return from;
}

// The text as one byte per UTF-16 unit, so offsets agree; every non-ASCII
// unit reads as 0x80, a byte no pattern or literal asks for.
inline std::string bytesOf(QStringView text)
{
    std::string bytes(size_t(text.size()), '\0');
    std::transform(text.utf16(), text.utf16() + text.size(), bytes.begin(),
                   [](char16_t unit) { return char(std::min<char16_t>(unit, 0x80)); }); // a loop the compiler vectorizes
    return bytes;
}

// Whether the lower-case ASCII `needle` starts at `at` in `haystack`,
// ignoring case. Far cheaper than QStringView's Qt::CaseInsensitive
// searches, which fold all of Unicode; the scan runs this on every candidate.
inline bool startsWithIgnoringCase(QStringView haystack, qsizetype at, std::u16string_view needle)
{
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    if (at < 0 || haystack.size() - at < qsizetype(needle.size()))
        return false;
    for (size_t i = 0; i < needle.size(); ++i) {
        if (lower(haystack[at + qsizetype(i)].unicode()) != needle[i])
            return false;
    }
    return true;
}

// Whether `text` is the lower-case ASCII `word`, ignoring case.
inline bool equalsIgnoringCase(QStringView text, std::u16string_view word)
{
    return text.size() == qsizetype(word.size()) && startsWithIgnoringCase(text, 0, word);
}

// Where the lower-case ASCII `needle` starts in `haystack`, ignoring case, or -1.
inline qsizetype indexOfIgnoringCase(QStringView haystack, std::u16string_view needle, qsizetype from = 0)
{
    for (qsizetype at = from; at <= haystack.size() - qsizetype(needle.size()); ++at) {
        if (startsWithIgnoringCase(haystack, at, needle))
            return at;
    }
    return -1;
}

// Where the last `needle`, lower-case ASCII, starts in `haystack`, ignoring case, or -1.
inline qsizetype lastIndexOfIgnoringCase(QStringView haystack, std::u16string_view needle)
{
    for (qsizetype at = haystack.size() - qsizetype(needle.size()); at >= 0; --at) {
        if (startsWithIgnoringCase(haystack, at, needle))
            return at;
    }
    return -1;
}

// Where the lower-case ASCII `word` last starts, ignoring case, ending at
// or before an offset and starting no more than `reach` before it. Asked at
// growing offsets, it reads on from the last one, so many close questions
// cost one reading of the text rather than `reach` characters each.
class LastOccurrence
{
public:
    LastOccurrence(QStringView text, std::u16string_view word, qsizetype reach)
        : m_text(text), m_word(word), m_reach(reach)
    {
    }

    // The occurrence's start, or -1 where none is within reach of `end`.
    qsizetype before(qsizetype end)
    {
        const qsizetype length = qsizetype(m_word.size());
        const qsizetype from = std::max<qsizetype>(0, end - m_reach);
        if (end < m_readTo) { // asked out of order: read the reach alone
            const qsizetype at = lastIndexOfIgnoringCase(m_text.sliced(from, end - from), m_word);
            return at < 0 ? -1 : from + at;
        }
        for (qsizetype at = std::max(from, m_readTo - length + 1); at + length <= end; ++at) {
            if (startsWithIgnoringCase(m_text, at, m_word))
                m_last = at;
        }
        m_readTo = end;
        return m_last >= from ? m_last : -1;
    }

private:
    QStringView m_text;
    std::u16string_view m_word;
    qsizetype m_reach;
    qsizetype m_readTo = 0;
    qsizetype m_last = -1;
};

// The last answer a function of a value alone gave, with the value it was
// given: text that repeats one assignment judges its value once. Kept one
// per thread, as the answer depends on the value's characters alone.
template<typename Answer>
class LastAnswer
{
public:
    template<typename Compute>
    Answer operator()(QStringView value, int flags, Compute compute)
    {
        if (m_known && m_flags == flags && QStringView(m_value) == value)
            return m_answer;
        m_answer = compute();
        m_value.assign(value.utf16(), size_t(value.size()));
        m_flags = flags;
        m_known = true;
        return m_answer;
    }

private:
    std::u16string m_value;
    int m_flags = 0;
    Answer m_answer{};
    bool m_known = false;
};

inline bool containsIgnoringCase(QStringView haystack, std::u16string_view needle)
{
    return indexOfIgnoringCase(haystack, needle) >= 0;
}

// Providers' documentation shows keys ending in EXAMPLE (AWS's
// AKIAIOSFODNN7EXAMPLE); a random key never spells the word.
inline bool isDocumentedExample(QStringView body)
{
    return containsIgnoringCase(body, u"example");
}

} // namespace tamo::secrettext
