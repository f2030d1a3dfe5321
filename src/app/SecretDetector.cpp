#include "app/SecretDetector.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <limits>
#include <string_view>

namespace tamo::SecretDetector {

namespace {

enum CharClass : quint16 {
    Upper = 0x001,
    Lower = 0x002,
    Digit = 0x004,
    Underscore = 0x008,
    Dash = 0x010,
    PlusOrSlash = 0x020,
    Blank = 0x040,
    Quote = 0x080,
    // The first characters of the patterns below; the scan stops only at these.
    Anchor = 0x100,
};

constexpr quint16 Base62 = Upper | Lower | Digit;
constexpr quint16 Word = Base62 | Underscore;
// What tokens are made of: a token starts and ends where these characters do.
constexpr quint16 TokenChar = Word | Dash;
constexpr quint16 Base64 = Base62 | PlusOrSlash;

constexpr std::array<quint16, 128> charClasses = [] {
    std::array<quint16, 128> table{};
    const auto add = [&table](std::string_view chars, quint16 charClass) {
        for (char c : chars)
            table[size_t(c)] |= charClass;
    };
    add("ABCDEFGHIJKLMNOPQRSTUVWXYZ", Upper);
    add("abcdefghijklmnopqrstuvwxyz", Lower);
    add("0123456789", Digit);
    add("_", Underscore);
    add("-", Dash);
    add("+/", PlusOrSlash);
    add(" \t\r\n", Blank);
    add("\"'", Quote);
    add("-Aaeghrsx", Anchor);
    return table;
}();

bool is(QChar c, quint16 classes)
{
    return c.unicode() < charClasses.size() && (charClasses[c.unicode()] & classes);
}

constexpr qsizetype anyLength = std::numeric_limits<qsizetype>::max() - 1;

// Reads a candidate left to right. Every step only moves forward, so a check
// costs at most the length of what it reads.
class Reader
{
public:
    explicit Reader(QStringView text) : m_rest(text) {}

    // Plain loops rather than QStringView::startsWith: most candidates fail on
    // their second character, and the scan makes millions of these calls.
    bool skip(std::u16string_view literal)
    {
        return skipFolded(literal, [](char16_t c) { return c; });
    }

    bool skipIgnoringCase(std::u16string_view lowerCaseLiteral)
    {
        return skipFolded(lowerCaseLiteral,
                          [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; });
    }

    // The longest run of characters of `classes`, at most `limit` long.
    QStringView take(quint16 classes, qsizetype limit = anyLength)
    {
        const qsizetype end = std::min(m_rest.size(), limit);
        qsizetype length = 0;
        while (length < end && is(m_rest[length], classes))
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
        const qsizetype end = std::min(m_rest.size(), limit);
        qsizetype length = 0;
        while (length < end && m_rest[length] != u'\n' && m_rest[length] != u'\\')
            ++length;
        m_rest = m_rest.sliced(length);
    }

private:
    template<typename Fold>
    bool skipFolded(std::u16string_view literal, Fold fold)
    {
        if (m_rest.size() < qsizetype(literal.size()))
            return false;
        for (size_t i = 0; i < literal.size(); ++i) {
            if (fold(m_rest[i].unicode()) != literal[i])
                return false;
        }
        m_rest = m_rest.sliced(literal.size());
        return true;
    }

    QStringView m_rest;
};

// Fewer different characters than this make a placeholder such as "xxxx…".
constexpr int minDistinctChars = 6;

bool isVaried(QStringView body)
{
    std::bitset<128> seen; // bodies hold ASCII only
    int distinct = 0;
    for (QChar c : body) {
        if (!seen.test(c.unicode())) {
            seen.set(c.unicode());
            if (++distinct == minDistinctChars)
                return true;
        }
    }
    return false;
}

bool containsAny(QStringView body, quint16 classes)
{
    return std::any_of(body.begin(), body.end(), [classes](QChar c) { return is(c, classes); });
}

// A random key over letters of both cases uses both; placeholders and words
// joined by dashes seldom do.
bool isMixedCaseRandom(QStringView body)
{
    return containsAny(body, Upper) && containsAny(body, Lower) && isVaried(body);
}

// Slack tokens carry numeric ids; their random part may be lower-case hex.
bool isSlackRandom(QStringView body)
{
    return containsAny(body, Digit) && isVaried(body);
}

// A fixed prefix, then a random body: the run of `alphabet` characters after
// the prefix, which must end where the token ends.
struct KeyFormat
{
    std::u16string_view prefix;
    quint16 alphabet;
    qsizetype minLength;
    qsizetype maxLength;
    bool (*looksRandom)(QStringView body);
};

constexpr KeyFormat keyFormats[] = {
    // GitHub classic tokens: personal, OAuth, user-to-server, server-to-server, refresh.
    {u"ghp_", Base62, 36, 36, isMixedCaseRandom},
    {u"gho_", Base62, 36, 36, isMixedCaseRandom},
    {u"ghu_", Base62, 36, 36, isMixedCaseRandom},
    {u"ghs_", Base62, 36, 36, isMixedCaseRandom},
    {u"ghr_", Base62, 36, 36, isMixedCaseRandom},
    // GitHub fine-grained tokens: 22 characters, '_', 59 characters.
    {u"github_pat_", Word, 60, anyLength, isMixedCaseRandom},
    // AWS access key ids, long-term and temporary.
    {u"AKIA", Upper | Digit, 16, 16, isVaried},
    {u"ASIA", Upper | Digit, 16, 16, isVaried},
    // Google API keys.
    {u"AIza", TokenChar, 35, 35, isMixedCaseRandom},
    // OpenAI: sk-…, sk-proj-…, sk-svcacct-…, sk-admin-…
    {u"sk-", TokenChar, 40, anyLength, isMixedCaseRandom},
    // Stripe secret and restricted keys; publishable keys (pk_) are public.
    {u"sk_live_", Base62, 20, anyLength, isMixedCaseRandom},
    {u"sk_test_", Base62, 20, anyLength, isMixedCaseRandom},
    {u"rk_live_", Base62, 20, anyLength, isMixedCaseRandom},
    {u"rk_test_", Base62, 20, anyLength, isMixedCaseRandom},
    // Slack bot, user, app, refresh and session tokens.
    {u"xoxb-", Base62 | Dash, 30, anyLength, isSlackRandom},
    {u"xoxp-", Base62 | Dash, 30, anyLength, isSlackRandom},
    {u"xoxa-", Base62 | Dash, 30, anyLength, isSlackRandom},
    {u"xoxr-", Base62 | Dash, 30, anyLength, isSlackRandom},
    {u"xoxs-", Base62 | Dash, 30, anyLength, isSlackRandom},
};

bool startsWithKey(QStringView text)
{
    return std::any_of(std::begin(keyFormats), std::end(keyFormats), [text](const KeyFormat &format) {
        Reader reader(text);
        if (!reader.skip(format.prefix))
            return false;
        const QStringView body = reader.take(format.alphabet, format.maxLength + 1);
        return body.size() >= format.minLength && body.size() <= format.maxLength && reader.atTokenEnd()
            && format.looksRandom(body);
    });
}

constexpr qsizetype minJwtJsonAfterPrefix = 13;
constexpr qsizetype minJwtSignature = 32;

// header.payload.signature in base64url; header and payload are JSON
// objects, so both start with "eyJ" ('{"').
bool isJsonWebToken(QStringView text)
{
    Reader reader(text);
    const auto jsonPart = [&reader] {
        return reader.skip(u"eyJ") && reader.take(TokenChar).size() >= minJwtJsonAfterPrefix && reader.skip(u".");
    };
    return jsonPart() && jsonPart() && reader.take(TokenChar).size() >= minJwtSignature;
}

// hooks.slack.com/services/T…/B…/<secret>: whoever holds the URL can post.
bool isSlackWebhook(QStringView text)
{
    Reader reader(text);
    if (!reader.skip(u"hooks.slack.com/services/"))
        return false;
    const auto id = [&reader](std::u16string_view kind) {
        return reader.skip(kind) && reader.take(Upper | Digit).size() >= 8 && reader.skip(u"/");
    };
    if (!id(u"T") || !id(u"B"))
        return false;
    const QStringView secret = reader.take(Base62);
    return secret.size() >= 20 && reader.atTokenEnd() && isMixedCaseRandom(secret);
}

constexpr qsizetype awsSecretLength = 40;
constexpr qsizetype maxAssignmentPadding = 8;

// aws_secret_access_key = … as written in ~/.aws/credentials, shell exports,
// YAML or JSON.
bool isAwsSecretAssignment(QStringView text)
{
    Reader reader(text);
    if (!reader.skipIgnoringCase(u"aws_secret_access_key"))
        return false;
    reader.take(Blank | Quote, maxAssignmentPadding);
    if (!reader.skip(u"=") && !reader.skip(u":"))
        return false;
    reader.take(Blank | Quote, maxAssignmentPadding);
    const QStringView secret = reader.take(Base64, awsSecretLength + 1);
    return secret.size() == awsSecretLength && isMixedCaseRandom(secret);
}

constexpr qsizetype maxKeyLabelLength = 40;
constexpr int maxArmorHeaders = 4;
constexpr qsizetype maxArmorHeaderLength = 200;
constexpr qsizetype minKeyMaterial = 32;

// Base64 key material, past line breaks and armor headers such as
// "Proc-Type: 4,ENCRYPTED" or "Version: GnuPG".
bool startsWithKeyMaterial(Reader reader)
{
    for (int header = 0; header <= maxArmorHeaders; ++header) {
        reader.skipLineBreaks();
        if (reader.peek(Base64, minKeyMaterial).size() == minKeyMaterial)
            return true;
        if (reader.take(Base62 | Dash).isEmpty() || !reader.skip(u":"))
            return false;
        reader.skipToLineBreak(maxArmorHeaderLength);
    }
    return false;
}

// "-----BEGIN RSA PRIVATE KEY-----" and its kin (EC, DSA, OPENSSH, ENCRYPTED,
// plain PKCS #8, "PGP PRIVATE KEY BLOCK") with key material under it. A
// header alone, as quoted in documentation, is no key.
bool isPrivateKeyBlock(QStringView text)
{
    Reader reader(text);
    if (!reader.skip(u"-----BEGIN "))
        return false;
    const QStringView label = reader.take(Upper | Digit | Blank, maxKeyLabelLength);
    return reader.skip(u"-----") && (label.endsWith(u"PRIVATE KEY") || label.endsWith(u"PRIVATE KEY BLOCK"))
        && startsWithKeyMaterial(reader);
}

// Whether a secret starts at `at`, where the text holds an anchor character.
// Key headers and the AWS variable name may be glued to what precedes them
// (an escaped newline, a prefix such as TF_VAR_); tokens must stand alone.
bool secretStartsAt(QStringView text, qsizetype at)
{
    const QStringView rest = text.sliced(at);
    const bool startsToken = at == 0 || !is(text[at - 1], TokenChar);
    switch (rest.front().unicode()) {
    case u'-':
        return isPrivateKeyBlock(rest);
    case u'a':
        return isAwsSecretAssignment(rest);
    case u'A':
        return isAwsSecretAssignment(rest) || (startsToken && startsWithKey(rest));
    case u'e':
        return startsToken && isJsonWebToken(rest);
    case u'h':
        return startsToken && isSlackWebhook(rest);
    default:
        return startsToken && startsWithKey(rest);
    }
}

} // namespace

bool containsSecret(QStringView text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (is(text[at], Anchor) && secretStartsAt(text, at))
            return true;
    }
    return false;
}

} // namespace tamo::SecretDetector
