#include "secrets/SecretStructures.h"

#include "secrets/CredentialSyntaxes.h"
#include "secrets/SecretAssignments.h"
#include "secrets/SecretCommands.h"
#include "secrets/SecretRules.h"
#include "secrets/SecretText.h"
#include "secrets/TokenBody.h"

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

namespace tamo::secretstructures {

using namespace secrettext;

namespace {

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

bool privateKeyBlock(const Found &found)
{
    return isPrivateKeyBlock(found.text.sliced(found.begin));
}

// A PuTTY key file holds its private key under "Private-Lines:".
bool puttyKeyFile(const Found &found)
{
    constexpr qsizetype maxPublicPart = 4000;
    const QStringView rest = found.text.sliced(found.end);
    const qsizetype privateLines = rest.first(std::min(rest.size(), maxPublicPart)).indexOf(u"Private-Lines:");
    if (privateLines < 0)
        return false;
    Reader lines(rest.sliced(privateLines + 14));
    lines.take(Blank | Digit);
    return lines.peek(Base64, minKeyMaterial).size() == minKeyMaterial;
}

QByteArray decodedBase64(QStringView encoded)
{
    return QByteArray::fromBase64(encoded.toLatin1());
}

// A key block kept in base64, as Kubernetes Secrets and CI variables keep them.
bool base64PrivateKey(const Found &found)
{
    const QByteArray decoded = decodedBase64(found.groups[0]);
    return isPrivateKeyBlock(QString::fromLatin1(decoded));
}

// Decoded Secret data that is text a person or a program chose as a credential.
bool isCredentialBytes(const QByteArray &bytes)
{
    constexpr qsizetype minCredential = 6;
    if (bytes.size() < minCredential)
        return false;
    const QString text = QString::fromUtf8(bytes);
    return isPrivateKeyBlock(text) || secretassignments::isRealPassword(text, true);
}

qsizetype indentOf(QStringView line)
{
    return Reader(line).takeWhile([](QChar c) { return c == u' ' || c == u'\t'; }).size();
}

// The entries of a Kubernetes Secret's YAML block `data:` or `stringData:`
// that the match heads, each value base64 (data) or plain (stringData).
bool kubernetesSecretData(const Found &found)
{
    constexpr qsizetype maxSecretLength = 64 * 1024;
    if (!found.text.contains(u"kind: Secret") && !found.text.contains(u"\"kind\": \"Secret\""))
        return false;
    const bool encoded = found.groups[0] == u"data";
    const QStringView block = found.text.sliced(found.end).first(std::min(found.text.size() - found.end, maxSecretLength));
    const QStringView header = found.text.first(found.begin);
    const qsizetype headerIndent = indentOf(header.sliced(header.lastIndexOf(u'\n') + 1));
    for (QStringView line : block.tokenize(u'\n')) {
        if (line.trimmed().isEmpty())
            continue;
        if (indentOf(line) <= headerIndent)
            break;
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        QStringView value = line.sliced(colon + 1).trimmed();
        if (value.size() >= 2 && is(value.front(), Quote) && value.back() == value.front())
            value = value.sliced(1, value.size() - 2);
        if (value.isEmpty() || secretassignments::startsAsReference(value, true)) // a chart's {{ .Values.… }}
            continue;
        if (encoded ? isCredentialBytes(decodedBase64(value)) : secretassignments::isRealPassword(value, true))
            return true;
    }
    return false;
}

// Docker's config.json keeps "user:password" in base64 under "auth".
bool dockerAuth(const Found &found)
{
    return holdsUserPassword(found.groups[0]);
}

// The second group is the password (URLs, curl -u); else the first.
bool passwordGroup(const Found &found)
{
    const QStringView password = found.groups[1].isEmpty() ? found.groups[0] : found.groups[1];
    return secretassignments::isRealPassword(password, true);
}

// An installer announces its password at a line's end; a sentence ended
// there ("… temporary password file before chowning it.") is prose about one.
bool announcedPassword(const Found &found)
{
    const QStringView lead = found.text.sliced(found.begin, found.groups[0].data() - found.text.data() - found.begin);
    const qsizetype lineEnd = lead.indexOf(u'\n');
    if (lineEnd >= 0 && lead.first(lineEnd).trimmed().endsWith(u'.'))
        return false;
    // A colon between two words joins a name (javadoc:org.…, https:…); only
    // the word password itself may stand glued to its value.
    if (lead.endsWith(u':') && !lead.endsWith(u"password:", Qt::CaseInsensitive) && lead.size() >= 2 && is(lead[lead.size() - 2], Letter))
        return false;
    return passwordGroup(found);
}

// A value on a command line may be quoted.
bool commandValue(const Found &found)
{
    return isPasswordValue(found.groups[0]);
}

// The whole link a match starts: up to a blank, a quote or an angle bracket.
QStringView linkAround(const Found &found)
{
    qsizetype end = found.end;
    while (end < found.text.size() && !is(found.text[end], Blank | Quote) && found.text[end] != u'<' && found.text[end] != u'>')
        ++end;
    return found.text.sliced(found.begin, end - found.begin);
}

// A query parameter that is the key to what the URL reaches.
bool capabilityParameter(const Found &found)
{
    // A signature is a capability beside the storage service's other
    // parameters; ad-click and tracking links sign their own redirects.
    const QStringView url = found.text.sliced(found.begin, found.end - found.begin);
    if (found.groups[0].startsWith(u"sig") && !url.contains(u"sv=") && !url.contains(u"se="))
        return false;
    // A link copied from a share dialog (usp=sharing) names its document by
    // key=: an id handed out on purpose, not a key to an account.
    if (found.groups[0] == u"key" && linkAround(found).contains(u"usp=shar"))
        return false;
    const QStringView value = found.groups[1];
    return value.size() >= 20 && (isRandomBase62(value) || isRandomHex(value)) && !secretassignments::isPlaceholder(value);
}

bool randomKey(const Found &found)
{
    return isMixedCaseRandom(found.groups[0]) && !secretassignments::isPlaceholder(found.groups[0]);
}

// PowerShell turns a plain-text password into a SecureString only with -AsPlainText.
bool plainTextSecureString(const Found &found)
{
    const QStringView text = found.text.sliced(found.end);
    const QStringView line = text.first(std::max<qsizetype>(0, text.indexOf(u'\n') < 0 ? text.size() : text.indexOf(u'\n')));
    return containsIgnoringCase(line, u"-asplaintext") && secretassignments::isRealPassword(found.groups[0], true);
}

// Gradle's credentials blocks call password "…" without '='.
bool credentialsBlockValue(const Found &found)
{
    constexpr qsizetype maxBlockDistance = 300;
    const qsizetype from = std::max<qsizetype>(0, found.begin - maxBlockDistance);
    return containsIgnoringCase(found.text.sliced(from, found.begin - from), u"credentials")
        && secretassignments::isRealPassword(found.groups[0], true);
}

QStringView unquoted(QStringView value, bool *quoted = nullptr)
{
    const bool inQuotes = value.size() >= 2 && is(value.front(), Quote) && value.back() == value.front();
    if (quoted)
        *quoted = inQuotes;
    return inQuotes ? value.sliced(1, value.size() - 2) : value;
}

} // namespace

bool isPasswordValue(QStringView value)
{
    const bool quoted = value.size() >= 2 && is(value.front(), Quote);
    if (quoted)
        value = value.sliced(1, value.size() - 2);
    return secretassignments::isRealPassword(value, quoted);
}

bool holdsUserPassword(QStringView encoded)
{
    const QByteArray decoded = decodedBase64(encoded);
    const qsizetype colon = decoded.indexOf(':');
    return colon > 0 && secretassignments::isRealPassword(QString::fromUtf8(decoded.sliced(colon + 1)), true);
}

// A value given to a name without '=' or ':': setx NAME "…", set -gx NAME …,
// a Terraform variable's default.
bool namedValue(const Found &found)
{
    bool quoted = false;
    const QStringView value = unquoted(found.groups[1], &quoted);
    return secretassignments::isSecretValue(found.text, found.groups[0], value, quoted);
}

bool namedLiteral(const Found &found)
{
    bool quoted = false;
    const QStringView value = unquoted(found.groups[1], &quoted);
    return secretassignments::isSecretValue(found.text, found.groups[0], value, quoted, false);
}

namespace {

// Whether the sentence ends naming a public key, as wg show prints "public key: …".
bool isPublicKeyLabel(QStringView folded)
{
    QStringView lead = folded;
    while (!lead.isEmpty() && !lead.back().isLetter())
        lead.chop(1);
    return lead.endsWith(u"public key") || lead.endsWith(u"public-key") || lead.endsWith(u"publickey")
        || lead.endsWith(u"pubkey");
}

// "The Vultr key is …", "La clave de Deepgram es …", "Deepgram のAPIキー: …":
// a word for key or token shortly before a generated value.
bool namedInASentence(const Found &found)
{
    static constexpr std::u16string_view keyWords[] = {
        u"key", u"token", u"secret", u"clave", u"chave", u"cl\u00e9", u"chiave", u"schl\u00fcssel", u"sleutel",
        u"klucz", u"\u043a\u043b\u044e\u0447", u"\u30ad\u30fc", u"\u30c8\u30fc\u30af\u30f3", u"\u5bc6\u94a5", u"\ud0a4"};
    const QStringView value = found.groups[0];
    if (!tokenbody::looksIssued(value)) // the cheapest test first: most values fail it
        return false;
    constexpr qsizetype maxLead = 40;
    const qsizetype valueAt = value.data() - found.text.data();
    const qsizetype from = std::max<qsizetype>(0, valueAt - maxLead);
    const QStringView lead = found.text.sliced(from, valueAt - from);
    const QString folded = lead.toString().toLower();
    // A word of the sentence, not part of a name such as csrf_token or apiKeyId;
    // compounds with a dash (Hetzner-Schlüssel) are words.
    const auto isWordAt = [&folded](qsizetype at, qsizetype length) {
        const auto joins = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.'; };
        return (at == 0 || !joins(folded[at - 1])) && (at + length == folded.size() || !folded[at + length].isLetter());
    };
    const bool named = std::any_of(std::begin(keyWords), std::end(keyWords), [&](std::u16string_view word) {
        const QStringView wanted(word.data(), qsizetype(word.size()));
        for (qsizetype at = folded.indexOf(wanted); at >= 0; at = folded.indexOf(wanted, at + 1)) {
            if (isWordAt(at, wanted.size()) || !wanted.front().isLetter() || wanted.front().unicode() > 0x7F)
                return true;
        }
        return false;
    });
    return named && !isPublicKeyLabel(folded) && !secretassignments::isPlaceholder(value)
        && !secretassignments::isPublicKey(value) && !secretrules::failsItsChecksum(value)
        && !secretassignments::isGivenToNonSecretName(found.text, valueAt);
}

// A private JSON Web Key: its "d" member beside the key type.
bool privateJsonWebKey(const Found &found)
{
    constexpr qsizetype maxKeyObject = 4096;
    const qsizetype from = std::max<qsizetype>(0, found.begin - maxKeyObject);
    return found.text.sliced(from, found.begin - from).contains(u"\"kty\"")
        && isMixedCaseRandom(found.groups[0]) && containsAny(found.groups[0], Digit);
}

// npm keeps "user:password" or the password alone in base64 under _auth and _password.
bool npmAuth(const Found &found)
{
    const QString decoded = QString::fromUtf8(decodedBase64(found.groups[1]));
    const qsizetype colon = decoded.indexOf(u':');
    const QStringView password = found.groups[0] == u"auth" && colon > 0 ? QStringView(decoded).sliced(colon + 1) : QStringView(decoded);
    return secretassignments::isRealPassword(password, true);
}

// FileZilla keeps a site's password in <Pass>, plain or in base64.
bool fileZillaPassword(const Found &found)
{
    const QString password = found.groups[0].isEmpty() ? found.groups[1].toString()
                                                       : QString::fromUtf8(decodedBase64(found.groups[1]));
    return secretassignments::isRealPassword(password, true);
}

bool assignment(const Found &found)
{
    return secretassignments::isSecretAssignment(found.text, found.end - 1, found.headings);
}

// clang-format off
constexpr Structure table[] = {
    // Key blocks: PEM, PGP and PuTTY, and PEM kept in base64 ("-----BEGIN" is "LS0tLS1CRUdJTi").
    {"private-key-block", R"x(-----BEGIN [A-Z0-9 ]{0,40}PRIVATE KEY(?: BLOCK)?-----)x", privateKeyBlock},
    {"putty-key-file", R"x(PuTTY-User-Key-File-[0-9]+:)x", puttyKeyFile},
    {"base64-private-key", R"x((LS0tLS1CRUdJTi[0-9A-Za-z+/]{40,}={0,2}))x", base64PrivateKey},
    {"kubernetes-secret-data", R"x((?m)^[ \t]*(data|stringData):[ \t]*\r?$)x", kubernetesSecretData},
    // Credentials in URLs, connection strings and client configurations.
    {"url-password", R"x(://([^\s:/@'"<>]+):([^\s/@'"<>]+)@)x", passwordGroup},
    {"netrc", R"x((?:machine\s+\S+|default)\s+login\s+\S+\s+password\s+(\S{1,256}))x", passwordGroup},
    {"docker-auth", R"x("auth"\s*:\s*"([0-9A-Za-z+/]{6,}={0,2})")x", dockerAuth},
    {"wireguard-key", R"x((?:PrivateKey|PresharedKey)\s*=\s*([0-9A-Za-z+/]{42}[AEIMQUYcgkosw048]=))x", randomKey},
    {"capability-url", R"x(https?://[^\s'"<>?]{1,200}\?(?:[^\s'"<>#]{0,200}&)?(code|sig|signature|key|apikey|api_key|token|access_token|auth|secret|client_secret)=([0-9A-Za-z%_.~+/=-]{20,}))x", capabilityParameter},
    // Passwords handed to a command by a long option named for one (--password,
    // and any whose last word says so: --proxy-password, --http-passwd), a
    // constructor or a build file; short flags are read per command, from SecretCommands.
    {"command-password", R"x((?:^|\s)(?:--password|--passwd|--passphrase|--pass|-Password|--client-secret|--api-key|--auth-token|--token|--secret|-AccessKey)(?:[ \t]+|=)("[^"\n]{1,200}"|'[^'\n]{1,200}'|[^\s'"-][^\s'"]{0,199}))x", commandValue},
    {"long-option-password", R"x((?:^|\s)--[0-9A-Za-z]{1,20}(?:-[0-9A-Za-z]{1,20}){0,2}-(?:password|passwd|passphrase)(?:[ \t]{1,8}|=)("[^"\n]{1,200}"|'[^'\n]{1,200}'|[^\s'"-][^\s'"]{0,199}))x", commandValue},
    {"credential-constructor", R"x((?:NetworkCredential|PSCredential|PasswordAuthentication|UsernamePasswordCredentials?|BasicAWSCredentials|BasicCredentials|SqlCredential)\s*\(\s*(?:"[^"\n]*"|'[^'\n]*'|[\w.]+)\s*,\s*@?["']([^"'\n]{4,200})["'])x", passwordGroup},
    {"secure-string", R"x(ConvertTo-SecureString\s+(?:-String\s+)?["']([^"'\n]{4,200})["'])x", plainTextSecureString},
    {"xml-password", R"x(<(?:password|passwd|passphrase|secret|token|apiKey|api-key|privateKey)>([^<\n]{4,200})</)x", passwordGroup},
    {"credentials-block", R"x((?:password|passwd|apiKey|token|secret)[ \t]+["']([^"'\n]{4,200})["'])x", credentialsBlockValue},
    {"connection-constructor", R"x((?:(?:new\s+)?PDO|OpenDSObject)\s*\(\s*(?:"[^"\n]*"|'[^'\n]*'|[\w.$]+)\s*,\s*(?:"[^"\n]*"|'[^'\n]*'|[\w.$]+)\s*,\s*["']([^"'\n]{4,200})["'])x", passwordGroup},
    {"pgpass-line", R"x((?m)^(?:[A-Za-z0-9.*_-]+|\[[0-9a-fA-F:]+\]):(?:5432|\*):[^:\s]+:[^:\s]+:(\S{4,200})\r?$)x", passwordGroup},
    {"filezilla-pass", R"x(<Pass(\s+encoding="base64")?>([^<\n]{4,400})</Pass>)x", fileZillaPassword},
    {"private-json-web-key", R"x("d"\s*:\s*"([0-9A-Za-z_-]{20,})")x", privateJsonWebKey},
    {"npmrc-auth", R"x((?m)(?:^|:)_(auth|password)\s*=\s*"?([0-9A-Za-z+/]{4,}={0,2}))x", npmAuth},
    // Values given without '=' or ':', by the shells' own commands and by Terraform.
    {"set-command", R"x((?m)(?:^|[;&|]\s*)(?:setx|set(?:[ \t]+-[a-zA-Z]+)+)[ \t]+([A-Za-z_][A-Za-z0-9_]*)[ \t]+("[^"\n]*"|'[^'\n]*'|[^\s'"]+))x", namedValue},
    {"terraform-default", R"x(variable\s+"([A-Za-z0-9_-]{1,64})"\s*\{[^}]{0,300}?default\s*=\s*("[^"\n]*"))x", namedValue},
    // A sentence naming a key before its value, in a few languages; a colon
    // only after a word of its own (the key: …) or after other scripts' words
    // (キー: …), as names before one are read above.
    {"key-in-a-sentence", R"x((?m)(?: is | es | est | ist | lautet | wynosi |\x80\x80[ \t]*:?[ \t]*|(?:^|[ \t])(?:[Kk]ey|[Tt]oken|[Ss]ecret)[ \t]*:[ \t]*)["'`]?([0-9A-Za-z_-]{20,200}))x", namedInASentence},
    // Passwords installers and servers print once.
    {"installer-password", R"x((?i)(?:use the following password|generated (?:security )?password|temporary password|initial (?:admin(?:istrator)? )?password|password for (?:the )?\w+(?: built-in)?(?: super)?user is)[^\n]{0,40}?(?::|\n)[ \t\r\n]*(\S{8,128}))x", announcedPassword},
    // A value given to a name that says it is secret, or to a provider's key.
    {"key-named-assignment", R"x((?i)(?:key|token|secret|passw|pwd|passphrase|auth|credential|value|signature|pat|become_pass|ssh_pass|sudo_pass|psk)[0-9A-Za-z_.-]{0,40}["'\]]{0,2}[ \t]{0,8}[=:])x", assignment},
};
// clang-format on

} // namespace

std::span<const Structure> structures()
{
    // The fixed rows, the credential syntaxes, then one per command's password flag.
    static const std::vector<std::string> commandPatterns = [] {
        std::vector<std::string> patterns;
        for (const secretcommands::CommandPassword &row : secretcommands::commandPasswords())
            patterns.push_back(secretcommands::patternOf(row));
        return patterns;
    }();
    static const std::vector<Structure> all = [] {
        std::vector<Structure> rows(std::begin(table), std::end(table));
        for (const credentialsyntaxes::CredentialSyntax &syntax : credentialsyntaxes::credentialSyntaxes())
            rows.push_back(syntax.structure);
        for (const std::string &pattern : commandPatterns)
            rows.push_back({"command-password-flag", pattern, commandValue});
        return rows;
    }();
    return all;
}

} // namespace tamo::secretstructures
