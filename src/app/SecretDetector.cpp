#include "app/SecretDetector.h"

#include "app/SecretAssignments.h"
#include "app/SecretText.h"
#include "app/SecretTokens.h"

#include <algorithm>
#include <bit>

namespace tamo::SecretDetector {

using namespace secrettext;

namespace {

constexpr qsizetype minJwtJsonAfterPrefix = 13;
constexpr qsizetype minJwtSignature = 32;

// header.payload.signature in base64url; header and payload are JSON
// objects, so both start with "eyJ" ('{"').
bool isJsonWebToken(QStringView text, qsizetype at)
{
    Reader reader(text.sliced(at));
    const auto jsonPart = [&reader] {
        return reader.skip(u"eyJ") && reader.take(TokenChar).size() >= minJwtJsonAfterPrefix && reader.skip(u".");
    };
    return jsonPart() && jsonPart() && reader.take(TokenChar).size() >= minJwtSignature;
}

bool startsToken(QStringView text, qsizetype at)
{
    return at == 0 || !is(text[at - 1], TokenChar);
}

// A path segment of at least `minLength` random characters ending the URL.
bool endsInRandomSegment(Reader reader, qsizetype minLength)
{
    const QStringView secret = reader.take(TokenChar);
    return secret.size() >= minLength && reader.atTokenEnd() && isMixedCaseRandom(secret);
}

// Whoever holds a webhook URL can post: Slack's
// hooks.slack.com/services/T…/B…/<secret> (and /workflows/, /triggers/),
// Discord's discord.com/api/webhooks/<id>/<secret>, Teams'
// ….webhook.office.com/webhookb2/…/IncomingWebhook/<hex>/….
bool isWebhookUrl(QStringView text, qsizetype at)
{
    Reader reader(text.sliced(at));
    if (reader.skip(u"hooks.slack.com/")) {
        if (!reader.skip(u"services/") && !reader.skip(u"workflows/") && !reader.skip(u"triggers/"))
            return false;
        for (int id = 0; id < 2; ++id) {
            if (reader.take(Upper | Digit).size() < 8 || !reader.skip(u"/"))
                return false;
        }
        reader.take(Digit); // a workflow's numeric id
        reader.skip(u"/");
        return endsInRandomSegment(reader, 20);
    }
    if (reader.skip(u"discord.com/api/webhooks/") || reader.skip(u"discordapp.com/api/webhooks/"))
        return reader.take(Digit).size() >= 17 && reader.skip(u"/") && endsInRandomSegment(reader, 60);
    if (reader.skip(u"webhook.office.com/webhookb2/")) {
        const QStringView path = reader.takeWhile([](QChar c) { return !is(c, Blank | Quote); }, 400);
        const qsizetype incoming = path.indexOf(u"/IncomingWebhook/");
        if (incoming < 0)
            return false;
        Reader hex(path.sliced(incoming + 17));
        return hex.take(Hex).size() == 32 && hex.skip(u"/");
    }
    return false;
}

int base64Value(QChar c)
{
    if (is(c, Upper))
        return c.unicode() - u'A';
    if (is(c, Lower))
        return c.unicode() - u'a' + 26;
    if (is(c, Digit))
        return c.unicode() - u'0' + 52;
    return c == u'-' || c == u'+' ? 62 : 63;
}

// Whether base64url `encoded` decodes to decimal digits only.
bool decodesToDigits(QStringView encoded)
{
    quint32 bits = 0;
    int bitCount = 0;
    for (QChar c : encoded) {
        bits = (bits << 6) | quint32(base64Value(c));
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            const char byte = char((bits >> bitCount) & 0xFF);
            if (byte < '0' || byte > '9')
                return false;
        }
    }
    return true;
}

// Discord bot tokens: the bot's numeric id in base64url, '.', a 6-character
// time stamp, '.', the signature. The id must decode to digits.
bool isDiscordBotToken(QStringView text, qsizetype at)
{
    Reader reader(text.sliced(at));
    const QStringView id = reader.take(TokenChar, 28);
    if (id.size() < 23 || id.size() > 27 || !reader.skip(u".") || reader.take(TokenChar, 7).size() != 6 || !reader.skip(u"."))
        return false;
    const QStringView signature = reader.take(TokenChar, 39);
    return signature.size() >= 27 && signature.size() <= 38 && reader.atTokenEnd() && decodesToDigits(id)
        && isMixedCaseRandom(signature);
}

// Telegram bot tokens: the bot's numeric id, ':', 35 characters from 'A'.
// The Bot API puts them in its URLs right after "/bot".
bool isTelegramBotToken(QStringView text, qsizetype colonAt)
{
    qsizetype start = colonAt;
    while (start > 0 && colonAt - start <= 12 && is(text[start - 1], Digit))
        --start;
    if (colonAt - start < 6 || colonAt - start > 12)
        return false;
    if (text.first(start).endsWith(u"/bot"))
        start -= 3;
    if (start > 0 && is(text[start - 1], TokenChar))
        return false;
    Reader reader(text.sliced(colonAt + 1));
    if (!reader.skip(u"A"))
        return false;
    const QStringView rest = reader.take(TokenChar, 35);
    return rest.size() == 34 && reader.atTokenEnd() && isMixedCaseRandom(rest);
}

// Microsoft Entra (Azure AD) client secrets: three characters, a digit,
// "Q~", then 31 to 34 more.
bool isEntraClientSecret(QStringView text, qsizetype tildeAt)
{
    constexpr quint16 secretChar = TokenChar | Dot;
    const auto isSecretChar = [](QChar c) { return is(c, secretChar) || c == u'~'; };
    if (tildeAt < 5 || text[tildeAt - 1] != u'Q' || !is(text[tildeAt - 2], Digit))
        return false;
    const qsizetype start = tildeAt - 5;
    if (!std::all_of(text.begin() + start, text.begin() + tildeAt - 2, isSecretChar)
        || (start > 0 && isSecretChar(text[start - 1])))
        return false;
    Reader reader(text.sliced(tildeAt + 1));
    const QStringView rest = reader.takeWhile(isSecretChar, 35);
    return rest.size() >= 31 && rest.size() <= 34 && (reader.rest().isEmpty() || !isSecretChar(reader.rest().front()))
        && isMixedCaseRandom(rest);
}

// Mailchimp API keys: 32 hex, then the data centre, as in "-us21".
bool isMailchimpKey(QStringView text, qsizetype dashAt)
{
    constexpr qsizetype keyLength = 32;
    Reader reader(text.sliced(dashAt));
    if (dashAt < keyLength || !reader.skip(u"-us"))
        return false;
    const qsizetype dataCentre = reader.take(Digit, 3).size();
    const QStringView key = text.sliced(dashAt - keyLength, keyLength);
    return dataCentre >= 1 && dataCentre <= 2 && reader.atTokenEnd() && startsToken(text, dashAt - keyLength)
        && std::all_of(key.begin(), key.end(), [](QChar c) { return is(c, Hex); }) && isRandomHex(key);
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
bool isPrivateKeyBlock(QStringView text, qsizetype at)
{
    Reader reader(text.sliced(at));
    if (!reader.skip(u"-----BEGIN "))
        return false;
    const QStringView label = reader.take(Upper | Digit | Blank, maxKeyLabelLength);
    return reader.skip(u"-----") && (label.endsWith(u"PRIVATE KEY") || label.endsWith(u"PRIVATE KEY BLOCK"))
        && startsWithKeyMaterial(reader);
}

// A PuTTY key file holds its private key under "Private-Lines:".
bool isPuttyPrivateKey(QStringView text, qsizetype at)
{
    constexpr qsizetype maxPublicPart = 4000;
    Reader reader(text.sliced(at));
    if (!reader.skip(u"PuTTY-User-Key-File-"))
        return false;
    const qsizetype privateLines = reader.rest().first(std::min(reader.rest().size(), maxPublicPart)).indexOf(u"Private-Lines:");
    if (privateLines < 0)
        return false;
    Reader lines(reader.rest().sliced(privateLines + 14));
    lines.take(Blank | Digit);
    return lines.peek(Base64, minKeyMaterial).size() == minKeyMaterial;
}

bool isPrefixedToken(QStringView text, qsizetype at)
{
    return secrettokens::startsWithToken(text.sliced(at));
}

// One scan of a text: what rules may share while it runs.
struct Scan
{
    QStringView text;
    secretproviders::Headings headings{text};
};

// Most rules read the text alone.
template<bool (*matches)(QStringView text, qsizetype at)>
bool inText(Scan &scan, qsizetype at)
{
    return matches(scan.text, at);
}

bool isSecretAssignment(Scan &scan, qsizetype at)
{
    return secretassignments::isSecretAssignment(scan.text, at, scan.headings);
}

// A kind of secret and the characters it is found at. Key headers and
// assignments may be glued to what precedes them (an escaped newline, a
// prefix such as TF_VAR_); tokens must stand alone.
struct Rule
{
    std::u16string_view anchors; // empty: wherever a prefixed token may start
    bool atTokenStart;
    bool (*matches)(Scan &scan, qsizetype at);
};

constexpr Rule rules[] = {
    {{}, true, inText<isPrefixedToken>},
    {u"-", false, inText<isPrivateKeyBlock>},
    {u"-", false, inText<isMailchimpKey>},
    {u"P", false, inText<isPuttyPrivateKey>},
    {u"e", true, inText<isJsonWebToken>},
    {u"hdw", true, inText<isWebhookUrl>},
    {u"MNO", true, inText<isDiscordBotToken>},
    {u":", false, inText<isTelegramBotToken>},
    {u":", false, inText<secretassignments::isUrlWithPassword>},
    {u":", false, inText<secretassignments::isCurlUserPassword>},
    {u"=:", false, isSecretAssignment},
    {u"~", false, inText<isEntraClientSecret>},
};

static_assert(std::size(rules) <= 16);

// For each ASCII character, the rules anchored at it, one bit per rule.
using RuleMasks = std::array<quint16, 128>;

const RuleMasks &ruleMasks()
{
    static const RuleMasks masks = [] {
        RuleMasks byChar{};
        for (size_t rule = 0; rule < std::size(rules); ++rule) {
            for (char16_t c = 0; c < 128; ++c) {
                const bool anchored = rules[rule].anchors.empty() ? secrettokens::mayStartToken(QChar(c))
                                                                  : rules[rule].anchors.find(c) != std::u16string_view::npos;
                if (anchored)
                    byChar[c] |= quint16(1u << rule);
            }
        }
        return byChar;
    }();
    return masks;
}

} // namespace

bool containsSecret(QStringView text)
{
    const RuleMasks &masks = ruleMasks();
    Scan scan{text};
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        if (c >= 128 || !masks[c])
            continue;
        for (quint16 mask = masks[c]; mask; mask &= mask - 1) {
            const Rule &rule = rules[std::countr_zero(mask)];
            if ((!rule.atTokenStart || startsToken(text, at)) && rule.matches(scan, at))
                return true;
        }
    }
    return false;
}

} // namespace tamo::SecretDetector
