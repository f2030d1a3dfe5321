#include "secrets/SecretDetector.h"
#include "support/TokenChecksum.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace tamo;

// The keys below are random fakes, GitHub's and npm's with a valid checksum.
// Each prefix is a separate literal so that secret scanners leave this file alone.

namespace {

struct Case
{
    const char *name;
    QString text;
};

const char *const pemBody = "GPzEyoL8EsaJd/wyXxQPplH8ACyjkz4jmBQlm7knI4pShZFC8ZrXbeg/fT3pG+h8\n"
                            "msMlc+T1ah9sdbEl7oX8nrEHAluvtdgDW1+In81LJK6yc+jecsblnAk2vnXK6+Zy\n";

QString pemBlock(const char *label, const char *headers = "")
{
    return QStringLiteral("-----BEGIN %1-----\n%2%3-----END %1-----\n")
        .arg(QLatin1String(label), QLatin1String(headers), QLatin1String(pemBody));
}

// Random key bodies from a fixed seed: every run tests the same keys, and
// none sits in this file to look like a leak.
std::mt19937 keyRandom(21);

QString randomFrom(const char *alphabet, int count)
{
    const int size = int(std::strlen(alphabet));
    QString chars;
    for (int i = 0; i < count; ++i)
        chars += QLatin1Char(alphabet[std::uniform_int_distribution<int>(0, size - 1)(keyRandom)]);
    return chars;
}

QString hex(int count) { return randomFrom("0123456789abcdef", count); }
QString digits(int count) { return randomFrom("0123456789", count); }
QString upper(int count) { return randomFrom("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", count); }
QString lower(int count) { return randomFrom("abcdefghijklmnopqrstuvwxyz0123456789", count); }
QString base32(int count) { return randomFrom("abcdefghijklmnopqrstuvwxyz234567", count); }
QString letters(int count) { return randomFrom("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", count); }
QString base62(int count) { return randomFrom("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", count); }
QString base64(int count) { return randomFrom("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/", count); }
QString base64url(int count) { return randomFrom("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_", count); }
QString uuid() { return hex(8) + "-" + hex(4) + "-4" + hex(3) + "-a" + hex(3) + "-" + hex(12); }

// GitHub's and npm's format: 30 random characters and their CRC-32 in six base-62 digits.
QString checksummed(const char *prefix)
{
    return QLatin1String(prefix) + test::withTokenChecksum(base62(30));
}

} // namespace

TEST(SecretDetector, FindsEachKindOfSecretInSurroundingText)
{
    const Case cases[] = {
        {"GitHub token", "git remote set-url origin https://" "ghp_" "z9o6xi99fLJJ515cbpKf9YYueE0gCP0bUAhL@github.com/me/r"},
        {"npm token", "//registry.npmjs.org/:_authToken=" "npm_" "R8DDFOtcfdpUfVGP8qepkHdIfGf3gr0DjpKA\n"},
        {"GitLab token", "PRIVATE-TOKEN: " "glpat-" "tmsqWigoVgffB0KVKOtr"},
        {"GitLab routable token", "glpat-" "TLHgfqKTnJykQQwP9F7WpTEWSGy.01.ikn9r7vwb"},
        {"AWS access key id", "{\"AccessKeyId\": \"" "AKIA" "IFPUW45YDESOK72L\", \"Status\": \"Active\"}"},
        {"OpenAI project key", "OPENAI_API_KEY=" "sk-" "proj-fvmaQtKnP_VSGVBrYSuIb9OZiFZ3HLKv797TPNbpjava1bMZwIMlvdp5gjT"},
        {"Anthropic key", "x-api-key: " "sk-" "ant-api03-uabY11NaQPPGT-2TZdz5sHtdXx65kpWq8WRpScIT5o6e86bi6Zdpykv9Hh2"
                          "5xA_zIBE4QN91du6VbfIAI8mYdU7u8wknqAA"},
        {"Stripe key", "Stripe::setApiKey('" "sk_live_" "51qCdpa0WI2Kk8xxo3GI0uoV6vGTFN4g3AfCK9eVGViflxutnrYecp');"},
        {"Slack bot token", "SLACK_BOT_TOKEN=" "xoxb-" "7851426367897-1057750818565-ufmcTZv6Alsau4ywWylEHwUw"},
        {"Slack app token", "xapp-" "1-AZKYD4PBFNI-0685355218505-88aa8a29c1124a32e3d2cdae9f333b92bb5491daf3f7c1e200673a7"},
        {"Slack webhook", "curl -X POST https://" "hooks.slack.com/services/" "T4SRG38V0/B2ZDAQWBQYH/PzDalfDsnqdVtx8qRuzg1ODn"},
        {"Discord webhook", "https://" "discord.com/api/webhooks/" "1720066839337694668/cd-JRfNt1gi3WgS8xc7wmPiIrySeTpoqo-"
                            "uWZ92-NkNqSVA9GSHrhW--Pe7qPhf_dVch"},
        {"Google API key", "https://maps.googleapis.com/maps/api/js?key=" "AIza" "3-5SApYXfE_1ds3vbgqMMvFuz4zf3ATNeY2&v=3"},
        {"Google OAuth client secret", "\"client_secret\":\"" "GOCSPX-" "WgTymfXYb1pKnYG7NWdKqUYaEGob\""},
        {"Hugging Face token", "huggingface-cli login --token " "hf_" "nRvXayuyJpYclsDuCVLCoHPrSixhQeZvfs"},
        {"PyPI token", "password = " "pypi-" "AgEIcHlwaS5vcmc" "QlUUrMlJa8Cbn3gb523JUoZL15DSu_8iLViJUdoaGDmipZXthZc"},
        {"SendGrid key", "SG." "2bgE92q0sN1FxKMdFFVwoh.LWL3AdRoOPdbCB_Feb9EZyFv6XE3nJiJYvaaTF-SxRy"},
        {"Twilio API key", "TWILIO_API_KEY=" "SK" "3ac10ce499beaafc65979b6227a97255"},
        {"Shopify token", "X-Shopify-Access-Token: " "shpat_" "c297f7cd525c949b4c8f6a82c822b3d6"},
        {"DigitalOcean token", "doctl auth init -t " "dop_v1_" "e01be3a7858017545c62f3d5c10acc50bd9d406394bd5670fdbc9d878734db1a"},
        {"Databricks token", "DATABRICKS_HOST=x\n" "dapi" "22f57e1eb5445e2bd6b85cae0c06478b"},
        {"Vault token", "VAULT_TOKEN=" "hvs." "OLMVQj7iUYYB6YysKvgrnve3nS4wJxQJwfg5UgtIh9tOqzdsYp6iQeJOfPeVGRSfruhB"},
        {"Doppler token", "dp.st." "prd." "gsOryiGpeCLD5M9lyWSCCWLJkfa5SSR5V6pDkg90h5x"},
        {"Linear key", "lin_api_" "KvaUqAwTRfWqsETtRUW2teutO5cLL2ldTkSDcOnD"},
        {"Postman key", "PMAK-" "5a8a48300f6376d65b4c194d-4747f366c93d963a0904fdb98be1717981"},
        {"Grafana token", "Authorization: Bearer " "glsa_" "9VzLQBX5dYf7hfBSNOc2L3mWY7it0DrS_659e09ba"},
        {"New Relic key", "NEW_RELIC_API_KEY=" "NRAK-" "WC0NLS2H7Y1FDG3QKVR027M3UW5"},
        {"Sentry token", "SENTRY_AUTH_TOKEN=" "sntryu_" "0e0db4e089c81c8b5b71001f634a939f39a6cdb068c368d770cd7c988504c4b3"},
        {"Discord bot token", "client.run('" "MTE5MTkyMTAzNTE4MDY2MTIx" ".8TlPlu._wsmzGlZT6WkwmBEmvX1Ylb3joqBfKsUBXpXkR')"},
        {"Telegram bot token", "https://api.telegram.org/bot" "7502144084:" "AAId_1GXcAFTtRDh5Tv-Mi7OfOk2kg3pR0J/getMe"},
        {"Entra client secret", "AZURE_CLIENT_SECRET=" "LyV8Q~" "FOopIwtGZICj9gxy4ZsKcR760PY1DwCk4Q"},
        {"Azure connection string", "DefaultEndpointsProtocol=https;AccountName=media;" "AccountKey=" "f4qeSOdw+0/6DXJ"
                                    "pN/omMoz8H/3N04hZGVVdOAH0rnFzzoIb05r/VEYPDNvBhFjwvOUHbaIMTyRARG4vTFBxoQ==;"},
        {"JSON Web Token",
         "Authorization: Bearer " "eyJ" "hbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiI0ZjFjMmE5ZSIsIm5hbWUiOiJBZGEg"
         "TG92ZWxhY2UiLCJpYXQiOjE3MTgwMDAwMDB9.Pseh093Fj9fOptqCWCsuZrJZaVLaPeAU5moHH5F_grA"},
        {"RSA private key", "Here it is:\n" + pemBlock("RSA " "PRIVATE KEY")},
        {"OpenSSH private key", "-----BEGIN " "OPENSSH PRIVATE KEY-----\n"
                                "b3BlbnNzaC1rZXktdjEAeDowfJNv8JBivKjfjsgyZrIYNsmdp/6lTqSrVFb3pG0wgIBayKQ2QQ==\n"},
        {"encrypted PEM with headers",
         pemBlock("RSA " "PRIVATE KEY", "Proc-Type: 4,ENCRYPTED\r\nDEK-Info: AES-128-CBC,3F17F5316E2BAC89\r\n\r\n")},
        {"PGP private key block", pemBlock("PGP " "PRIVATE KEY BLOCK", "Comment: backup\n\n")},
        {"private key escaped in JSON", "{\"private_key\": \"-----BEGIN " "PRIVATE KEY-----\\n"
                                        "GPzEyoL8EsaJd/wyXxQPplH8ACyjkz4jmBQlm7knI4pShZFC8ZrXbeg/fT3pG+h8\\n\"}"},
        {"PuTTY key file", "PuTTY-User-Key-File-3: ssh-ed25519\nPublic-Lines: 1\nAAAA\n" "Private-Lines: 1\n"
                           "GPzEyoL8EsaJd/wyXxQPplH8ACyjkz4jmBQlm7knI4pShZFC\n"},
        {"AWS secret in a credentials file", "[default]\n" "aws_secret_access_key" " = MxvKJj/GvZ9w1hhiquQWJus9OKkkeJc++CmUBJeL\n"},
        {"secret in YAML", "aws:\n  " "secret_access_key: " "MxvKJj/GvZ9w1hhiquQWJus9OKkkeJc++CmUBJeL\n"},
        {"secret in JSON", "{\"" "SecretAccessKey" "\": \"MxvKJj/GvZ9w1hhiquQWJus9OKkkeJc++CmUBJeL\"}"},
        {"client secret without digits in INI", "[oauth]\n" "client_secret" " = cYDlaZQmvgavreJeqOsctpyW\n"},
        {"token in an env file", "export TF_VAR_DEPLOY_TOKEN" "=\"bDQxn3YaSltAsECKRzLsKhU3jKtVDwACEVk4CXfT\""},
        {"password in YAML", "database:\n  " "password: " "\"Tr0ub4dor-3x!\"\n"},
        {"URL with a password", "DATABASE_URL=postgres://app:" "NS1ztvWs4IHXYJI3" "@db.example.com:5432/app"},
        {"password starting with # in an env file", "DB_PASSWORD=" "#pZ%YbZLyLBv2xS36\n"},
        {"curl user and password", "curl -u deploy:" "Wq7hX2mPz9kR" " https://api.example.com/v1/builds"},
        {"curl user and password quoted", "curl --user 'ci-bot:" "Wq7hX2mPz9kR" "' -X POST https://x.example.com"},
        {"Basic authorization", "curl -H 'Authorization: " "Basic " "YWRtaW46TlMxenR2V3M0SUhYWUpJMw==' https://x"},
        {"Mailchimp key", "MC_KEY=" "3f78b50e387550fdab836ed7e6dc881d" "-us21"},
        {"key among non-Latin text", "Schlüssel für 🚀: " "ghp_" "z9o6xi99fLJJ515cbpKf9YYueE0gCP0bUAhL — geheim!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SecretDetector::containsSecret(c.text));
    }
}

TEST(SecretDetector, LeavesLookAlikesAlone)
{
    const Case cases[] = {
        {"empty text", ""},
        {"UUID", "Request 123e4567-e89b-12d3-a456-426614174000 failed"},
        {"hashes", "commit 3f786850e387550fdab836ed7e6dc881de23001b\nsha256:2a7dccc06616cd334b459e42220d8c947e0ded"
                   "c8b137913993ed6da209da9909 d41d8cd98f00b204e9800998ecf8427e"},
        {"lockfile integrity", "\"integrity\": \"sha512-fE9B+ZL8jUJ3FyeD7WAUFvz6iZTTQe7is6heXhM99PjRKyFQQPOFNLmy3Zpf"
                               "gEmJnhbNluIHuHv83lxvvcqy0l==\""},
        {"data URI image", "<img src=\"data:image/png;base64,iVBORw0KGgqyBnmWGYKibjszuKOWCfDu7nsbnP9s6AUXBw65W3x3R"
                           "2eJE94xglyEO5Xh37MIqanLk/O3uCot1I/LNkdZ8k0NvYuJFoUwXaNztKh68T4di3pyu2K5aZd2GF4rH6N=\">"},
        {"public key, certificate and SSH key",
         pemBlock("PUBLIC KEY") + pemBlock("CERTIFICATE") + "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAI4YryzJJKhJywqY0npEUE"
                                                            "lNouzYXPDYJ59XeM27sCo2n me@host"},
        {"private key header without key material", "-----BEGIN RSA " "PRIVATE KEY-----\n...\n-----END RSA PRIVATE KEY-----"},
        {"prose naming providers",
         "OpenAI keys start with sk- and AWS access key ids with AKIA; GitHub tokens with ghp_ and Slack bot tokens "
         "with xoxb-. Set OPENAI_API_KEY=sk-... and the password to your pypi- token."},
        {"placeholders", "GITHUB_TOKEN=ghp_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx AKIAXXXXXXXXXXXXXXXX "
                         "api_key: <your-api-key> client_secret: YOUR_CLIENT_SECRET_HERE_1234 password: ********"},
        {"references to secrets kept elsewhere", "password: ${DB_PASSWORD}\ntoken: {{ secrets.DEPLOY_TOKEN }}\n"
                                                 "SECRET_KEY=%SECRET_KEY%\nconst apiKey = process.env.OPENAI_API_KEY2;"},
        {"code handling secrets", "if (password == \"hunter2secret\") return; password_hash = bcrypt(password, 12);\n"
                                  "max_tokens: 4096\nself._password = handler.password\npassword = getpass_v2(prompt)\n"
                                  "c->password = g_strdup(s);\nproxy_password=self._options[\"password\"],\n"
                                  "password: typing.Optional[bytes]\n:type passphrase: :py:data:`bytes`\n"
                                  "private_key: \"_EllipticCurvePrivateKey\"\nSEC_ERROR_BAD_PASSWORD = SEC_ERROR_BASE + 15"},
        {"pagination and CSRF tokens", "{\"nextPageToken\": \"yXprjk0RnSATy2epClToQyLsmuGOW0BBRQzOoKvM\", "
                                       "\"csrf_token\": \"USnUV8EsMvIJvGSoYPr1pJOTp1cZcGHede8u3lsh\"}"},
        {"public keys under a secret-sounding name", "mapboxgl.accessToken = 'pk.eyJ1IjoiZGVtbyIsImEiOiJja3Q5"
                                                     "MnJ4In0.dbq3sRr-3jVLBJeBh4_ELC'; Stripe key: pk_live_51qCdpa0"
                                                     "WI2Kk8xxo3GI0uoV6vGTFN4g3AfCK9eVGViflxut"},
        {"GitHub token with a wrong checksum", "token: " "ghp_" "z9o6xi99fLaJ515cbpKf9YYueE0gCP0bUAhL"},
        {"URLs without a password", "postgres://localhost:5432/app https://user@example.com/r.git https://x.io:8443/"
                                    " postgres://user:password@localhost/app"},
        {"comments after a secret's name", "password: # set from the vault\napi_key = #TODO-fill-in-2024\n"},
        {"curl users without a password", "curl -u user:password https://x.example.com; curl -u \"$USER:$PASS\" "
                                          "https://x.example.com; curl -u admin: https://x.example.com -o out:tar"},
        {"documented webhook placeholder", "https://hooks.slack.com/services/T00000000/B00000000/XXXXXXXXXXXXXXXXXXXXXXXX"},
        {"key glued to a word", "xghp_" "z9o6xi99fLJJ515cbpKf9YYueE0gCP0bUAhL and MYAKIA" "IFPUW45YDESOK72L"},
        {"access key id run into more letters", "AKIA" "IFPUW45YDESOK72LX"},
        {"unsigned JSON Web Token", "eyJhbGciOiJub25lIiwidHlwIjoiSldUIn0.eyJzdWIiOiI0ZjFjMmE5ZSJ9."},
        {"dashed identifier after sk-", ".sk-button-primary-hover-background-transition-duration { color: red }"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(SecretDetector::containsSecret(c.text));
    }
}

TEST(SecretDetector, ScansAFiftyMegabyteTextToItsEnd)
{
    // Near misses throughout: every anchor the scan stops at, none a secret.
    const QString line = QStringLiteral("sk- AKIA eyJhbGciOiJIUzI1NiJ9 -----BEGIN gh_ xox aws_ hooks.slack.com "
                                        "token: abc password= x:y every rabbit ate some greens\n");
    QString text;
    text.reserve(50 * 1024 * 1024 + 100);
    while (text.size() < 50 * 1024 * 1024)
        text += line;
    EXPECT_FALSE(SecretDetector::containsSecret(text));

    text += QStringLiteral("AKIA" "IFPUW45YDESOK72L");
    EXPECT_TRUE(SecretDetector::containsSecret(text));
}

// One row per token format of the table, each standing alone in a sentence.
TEST(SecretDetector, FindsEveryPrefixedTokenFormat)
{
    const Case cases[] = {
        {"ghp_", checksummed("ghp_")},
        {"_gitlab_session=", "_gitlab_session=" + lower(32)},
        {"fm1a_", "fm1a_" + base64(120)},
        {"fm1r_", "fm1r_" + base64(120)},
        {"fm2_", "fm2_" + base64(120)},
        {"FLWSECK_TEST", "FLWSECK_TEST" + hex(12)},
        {"FLWSECK_TEST-", "FLWSECK_TEST-" + hex(12)},
        {"ZXlK", "ZXlK" + base64(60)},
        {"gho_", checksummed("gho_")},
        {"ghu_", checksummed("ghu_")},
        {"ghs_", checksummed("ghs_")},
        {"ghr_", checksummed("ghr_")},
        {"github_pat_", "github_pat_" + base62(22) + "_" + base62(59)},
        {"glpat-", "glpat-" + base62(20)},
        {"gloas-", "gloas-" + base62(20)},
        {"gldt-", "gldt-" + base62(20)},
        {"glrt-", "glrt-" + base62(20)},
        {"glrtr-", "glrtr-" + base62(20)},
        {"glcbt-", "glcbt-" + base62(20)},
        {"glptt-", "glptt-" + base62(20)},
        {"glft-", "glft-" + base62(20)},
        {"glimt-", "glimt-" + base62(20)},
        {"glagent-", "glagent-" + base62(20)},
        {"glsoat-", "glsoat-" + base62(20)},
        {"glffct-", "glffct-" + base62(20)},
        {"GR1348941", "GR1348941" + base64url(20)},
        {"ATATT3", "ATATT3" + base62(100)},
        {"ATBB", "ATBB" + base62(32)},
        {"CCIPAT_", "CCIPAT_" + base62(22) + "_" + base62(40)},
        {"bkua_", "bkua_" + hex(40)},
        {"pat.", "pat." + base62(22) + "." + hex(24) + "." + base62(20)},
        {"sat.", "sat." + base62(22) + "." + hex(24) + "." + base62(20)},
        {"squ_", "squ_" + hex(40)},
        {"sqp_", "sqp_" + hex(40)},
        {"sqa_", "sqa_" + hex(40)},
        {"sgp_", "sgp_" + hex(40)},
        {"API-", "API-" + upper(26)},
        {"AKCp", "AKCp" + base62(69)},
        {"cmVmd", "cmVmd" + base62(59)},
        {"npm_", checksummed("npm_")},
        {"pypi-AgEIcHlwaS5vcmc", "pypi-AgEIcHlwaS5vcmc" + base64url(50)},
        {"pypi-AgENdGVzdC5weXBpLm9yZw", "pypi-AgENdGVzdC5weXBpLm9yZw" + base64url(50)},
        {"rubygems_", "rubygems_" + hex(48)},
        {"oy2", "oy2" + lower(43)},
        {"cio", "cio" + base62(32)},
        {"CLOJARS_", "CLOJARS_" + lower(60)},
        {"dckr_pat_", "dckr_pat_" + base64url(27)},
        {"dckr_oat_", "dckr_oat_" + base64url(27)},
        {"AKIA", "AKIA" + upper(16)},
        {"ASIA", "ASIA" + upper(16)},
        {"ABIA", "ABIA" + upper(16)},
        {"ACCA", "ACCA" + upper(16)},
        {"amzn.mws.", "amzn.mws." + uuid()},
        {"LTAI", "LTAI" + base62(12)},
        {"AIza", "AIza" + base64url(35)},
        {"GOCSPX-", "GOCSPX-" + base64url(28)},
        {"ya29.", "ya29." + base62(30)},
        {"1//0", "1//0" + base64url(40)},
        {"v1.0-", "v1.0-" + hex(24) + "-" + hex(146)},
        {"dop_v1_", "dop_v1_" + hex(64)},
        {"doo_v1_", "doo_v1_" + hex(64)},
        {"dor_v1_", "dor_v1_" + hex(64)},
        {"AQVN", "AQVN" + base64url(35)},
        {"y0_", "y0_" + base64url(55)},
        {"y1_", "y1_" + base64url(55)},
        {"y2_", "y2_" + base64url(55)},
        {"y3_", "y3_" + base64url(55)},
        {"sha256~", "sha256~" + base64url(43)},
        {"HRKU-", "HRKU-" + base64url(40)},
        {"fo1_", "fo1_" + base64url(43)},
        {"rnd_", "rnd_" + base62(32)},
        {"ddp_", "ddp_" + base62(36)},
        {"ddw_", "ddw_" + base62(36)},
        {"nfp_", "nfp_" + base62(36)},
        {"tk-us-", "tk-us-" + base64url(48)},
        {"dapi", "dapi" + hex(32)},
        {"hvs.", "hvs." + base64url(24)},
        {"hvb.", "hvb." + base64url(24)},
        {"hvr.", "hvr." + base64url(24)},
        {"atlasv1.", "atlasv1." + base64url(60)},
        {"dp.pt.", "dp.pt." + base62(40)},
        {"dp.st.", "dp.st." + base62(40)},
        {"dp.ct.", "dp.ct." + base62(40)},
        {"dp.sa.", "dp.sa." + base62(40)},
        {"dp.scim.", "dp.scim." + base62(40)},
        {"dp.audit.", "dp.audit." + base62(40)},
        {"pul-", "pul-" + hex(40)},
        {"ico-", "ico-" + base62(32)},
        {"tskey-auth-", "tskey-auth-" + base64url(20)},
        {"tskey-api-", "tskey-api-" + base64url(20)},
        {"tskey-client-", "tskey-client-" + base64url(20)},
        {"ops_eyJ", "ops_eyJ" + base62(100)},
        {"A3-", "A3-" + upper(6) + "-" + upper(11) + "-" + upper(5) + "-" + upper(5) + "-" + upper(5)},
        {"dnkey-", "dnkey-" + base64url(70)},
        {"sbp_", "sbp_" + hex(40)},
        {"sb_secret_", "sb_secret_" + base64url(20)},
        {"pscale_tkn_", "pscale_tkn_" + base62(32)},
        {"pscale_pw_", "pscale_pw_" + base62(32)},
        {"pscale_oauth_", "pscale_oauth_" + base62(32)},
        {"napi_", "napi_" + lower(64)},
        {"4b1d", "4b1d" + base62(38)},
        {"pat", "pat" + base62(14) + "." + base62(64)},
        {"sk-", "sk-" + base64url(40)},
        {"sk-", "sk-" + hex(32)},
        {"sk-or-v1-", "sk-or-v1-" + hex(64)},
        {"sk-lf-", "sk-lf-" + uuid()},
        {"hf_", "hf_" + letters(34)},
        {"api_org_", "api_org_" + letters(34)},
        {"gsk_", "gsk_" + base62(52)},
        {"r8_", "r8_" + base62(37)},
        {"pplx-", "pplx-" + base62(48)},
        {"xai-", "xai-" + base62(80)},
        {"nvapi-", "nvapi-" + base64url(64)},
        {"lsv2_pt_", "lsv2_pt_" + hex(32) + "_" + hex(10)},
        {"lsv2_sk_", "lsv2_sk_" + hex(32) + "_" + hex(10)},
        {"pcsk_", "pcsk_" + base62(50)},
        {"fw_", "fw_" + base62(24)},
        {"sk_", "sk_" + hex(48)},
        {"csk-", "csk-" + lower(48)},
        {"pa-", "pa-" + base64url(43)},
        {"xoxb-", "xoxb-" + base62(30)},
        {"xoxp-", "xoxp-" + base62(30)},
        {"xoxa-", "xoxa-" + base62(30)},
        {"xoxr-", "xoxr-" + base62(30)},
        {"xoxs-", "xoxs-" + base62(30)},
        {"xoxo-", "xoxo-" + base62(30)},
        {"xoxe-", "xoxe-" + base62(30)},
        {"xoxe.xoxp-", "xoxe.xoxp-" + base62(30)},
        {"xoxe.xoxb-", "xoxe.xoxb-" + base62(30)},
        {"xapp-", "xapp-" + base62(40)},
        {"SG.", "SG." + base62(22) + "." + base62(43)},
        {"xkeysib-", "xkeysib-" + base62(64) + "-" + base62(16)},
        {"xsmtpsib-", "xsmtpsib-" + base62(64) + "-" + base62(16)},
        {"md-", "md-" + base64url(22)},
        {"SK", "SK" + hex(32)},
        {"key-", "key-" + hex(32)},
        {"EAA", "EAA" + base62(100)},
        {"IGQV", "IGQV" + base64url(100)},
        {"AAAAAAAAAAAAAAAAAAAAA", "AAAAAAAAAAAAAAAAAAAAA" + base62(50)},
        {"AAAA", "AAAA" + base62(7) + ":" + base62(140)},
        {"sk_live_", "sk_live_" + base62(20)},
        {"sk_test_", "sk_test_" + base62(20)},
        {"rk_live_", "rk_live_" + base62(20)},
        {"rk_test_", "rk_test_" + base62(20)},
        {"whsec_", "whsec_" + base62(32)},
        {"sq0atp-", "sq0atp-" + base64url(22)},
        {"sq0csp-", "sq0csp-" + base64url(43)},
        {"EAAA", "EAAA" + base64url(60)},
        {"access_token$production$", "access_token$production$" + base62(16) + "$" + base62(32)},
        {"access_token$sandbox$", "access_token$sandbox$" + base62(16) + "$" + base62(32)},
        {"shippo_live_", "shippo_live_" + hex(40)},
        {"shippo_test_", "shippo_test_" + hex(40)},
        {"duffel_live_", "duffel_live_" + base64url(43)},
        {"duffel_test_", "duffel_test_" + base64url(43)},
        {"EZAK", "EZAK" + base62(54)},
        {"EZTK", "EZTK" + base62(54)},
        {"live_", "live_" + hex(35)},
        {"test_", "test_" + hex(35)},
        {"FLWSECK-", "FLWSECK-" + base62(32) + "-" + base62(1)},
        {"FLWSECK_TEST-", "FLWSECK_TEST-" + base62(32) + "-" + base62(1)},
        {"access-sandbox-", "access-sandbox-" + uuid()},
        {"access-development-", "access-development-" + uuid()},
        {"access-production-", "access-production-" + uuid()},
        {"shpat_", "shpat_" + hex(32)},
        {"shpca_", "shpca_" + hex(32)},
        {"shppa_", "shppa_" + hex(32)},
        {"shpss_", "shpss_" + hex(32)},
        {"glsa_", "glsa_" + base62(32) + "_" + base62(8)},
        {"glc_", "glc_" + base64(32)},
        {"eyJrIjoi", "eyJrIjoi" + base64(50)},
        {"NRAK-", "NRAK-" + upper(27)},
        {"NRII-", "NRII-" + base64url(32)},
        {"NRIQ-", "NRIQ-" + base64url(32)},
        {"NRJS-", "NRJS-" + hex(19)},
        {"sntrys_", "sntrys_" + base64(60)},
        {"sntryu_", "sntryu_" + hex(64)},
        {"dt0c01.", "dt0c01." + upper(24) + "." + upper(64)},
        {"phx_", "phx_" + base62(40)},
        {"lin_api_", "lin_api_" + base62(40)},
        {"lin_oauth_", "lin_oauth_" + hex(64)},
        {"PMAK-", "PMAK-" + hex(24) + "-" + hex(34)},
        {"figd_", "figd_" + base64url(40)},
        {"pnu_", "pnu_" + base62(36)},
        {"CFPAT-", "CFPAT-" + base64url(43)},
        {"secret_", "secret_" + base62(43)},
        {"ntn_", "ntn_" + base62(46)},
        {"pat-na1-", "pat-na1-" + uuid()},
        {"pat-eu1-", "pat-eu1-" + uuid()},
        {"tfp_", "tfp_" + base62(59)},
        {"rdme_", "rdme_" + lower(70)},
        {"fio-u-", "fio-u-" + base62(64)},
        {"sm_pat_", "sm_pat_" + base62(16)},
        {"sm_aat_", "sm_aat_" + base62(16)},
        {"sm_sat_", "sm_sat_" + base62(16)},
        {"p8e-", "p8e-" + base62(32)},
        {"pk_", "pk_" + digits(8) + "_" + upper(32)},
        {"s-s4t2ud-", "s-s4t2ud-" + hex(64)},
        {"s-s4t2af-", "s-s4t2af-" + hex(64)},
        {"sl.", "sl." + base62(130)},
        {"sk.eyJ", "sk.eyJ" + base62(80)},
        {"AGE-SECRET-KEY-1", "AGE-SECRET-KEY-1" + upper(58)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SecretDetector::containsSecret("Here it is: " + c.text + " (rotate it soon)")) << qPrintable(c.text);
        // After the dot of a dotted prefix another token may start.
        if (!QLatin1String(c.name).contains(u'.')) {
            EXPECT_FALSE(SecretDetector::containsSecret("x" + c.text)) << "glued to a word: " << qPrintable(c.text);
        }
    }
}

// One row per key that only its provider's name tells apart: found with the
// name in the variable, earlier on the line, in a section header or a YAML
// parent; left alone where no provider is named.
TEST(SecretDetector, FindsGenericLookingKeysByTheirProviderName)
{
    const Case cases[] = {
        {"aws", base64(40)},
        {"droneci", base62(32)},
        {"jfrog", base62(64)},
        {"jfrog", base62(73)},
        {"sentry", hex(64)},
        {"newrelic", base62(64)},
        {"discord", hex(64)},
        {"finicity", hex(32)},
        {"finicity", base62(20)},
        {"linear", hex(32)},
        {"privateai", base62(32)},
        {"azure", base64(86) + "=="},
        {"azure", hex(32)},
        {"azure", base32(52)},
        {"cloudflare", base64url(40)},
        {"cloudflare", hex(37)},
        {"heroku", uuid()},
        {"alibaba", base62(30)},
        {"ibm", base64url(44)},
        {"linode", hex(64)},
        {"vultr", upper(36)},
        {"scaleway", uuid()},
        {"hetzner", base62(64)},
        {"vercel", base62(24)},
        {"netlify", base64url(40)},
        {"railway", uuid()},
        {"fastly", base64url(32)},
        {"vault", "s." + base62(24)},
        {"consul", uuid()},
        {"upstash", base62(40)},
        {"github", hex(40)},
        {"gitea", hex(40)},
        {"bitbucket", base64url(32)},
        {"travis", base64url(22)},
        {"codecov", uuid()},
        {"jenkins", hex(34)},
        {"snyk", uuid()},
        {"gitter", base64url(40)},
        {"datadog", hex(32)},
        {"datadog", hex(40)},
        {"newrelic", hex(36) + "NRAL"},
        {"sumo", "su" + base62(12)},
        {"sumo", base62(64)},
        {"pagerduty", base62(20)},
        {"splunk", uuid()},
        {"honeycomb", base62(22)},
        {"bugsnag", hex(32)},
        {"rollbar", hex(32)},
        {"elastic", base64(40)},
        {"twilio", hex(32)},
        {"slack", hex(32)},
        {"discord", base64url(32)},
        {"mailgun", hex(32) + "-" + hex(8) + "-" + hex(8)},
        {"mailjet", hex(32)},
        {"sparkpost", hex(40)},
        {"postmark", uuid()},
        {"messagebird", base62(25)},
        {"sendbird", hex(40)},
        {"mattermost", lower(26)},
        {"intercom", base62(60)},
        {"pusher", hex(20)},
        {"plivo", base62(40)},
        {"vonage", base62(16)},
        {"zoom", base64url(32)},
        {"facebook", hex(32)},
        {"twitter", base62(25)},
        {"twitter", base62(50)},
        {"twitter", digits(10) + "-" + base62(40)},
        {"linkedin", base62(16)},
        {"spotify", hex(32)},
        {"twitch", lower(30)},
        {"okta", "00" + base64url(40)},
        {"auth0", base64url(64)},
        {"coinbase", base64url(64)},
        {"kraken", base64(80)},
        {"kucoin", hex(24)},
        {"kucoin", uuid()},
        {"bittrex", base62(32)},
        {"plaid", hex(30)},
        {"gocardless", base64url(45)},
        {"algolia", hex(32)},
        {"asana", "1/" + digits(16) + ":" + hex(32)},
        {"atlassian", base62(24)},
        {"trello", hex(32)},
        {"trello", hex(64)},
        {"zendesk", base62(40)},
        {"contentful", base64url(43)},
        {"confluent", base62(64)},
        {"launchdarkly", "api-" + uuid()},
        {"looker", base62(24)},
        {"squarespace", uuid()},
        {"dropbox", base64url(43)},
        {"etsy", lower(24)},
        {"flickr", hex(32)},
        {"nytimes", base64url(32)},
        {"rapidapi", base64url(50)},
        {"finnhub", lower(20)},
        {"freshdesk", base62(20)},
        {"adafruit", base64url(32)},
        {"airtable", "key" + base62(14)},
        {"beamer", "b_" + base62(44)},
        {"cohere", base62(40)},
        {"mistral", base62(32)},
        {"assemblyai", hex(32)},
        {"together", hex(64)},
        {"replicate", hex(40)},
        {"wandb", hex(40)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto surroundings = [&c](const QString &provider) {
            return QStringList{provider.toUpper() + "_APP_KEY=" + c.text,
                               "{\"" + provider + "\": {\"app_key\": \"" + c.text + "\"}}",
                               "[" + provider + "]\nregion = \"eu\"\napp_key = \"" + c.text + "\"\n",
                               provider + ":\n  region: eu\n  app_key: " + c.text + "\n"};
        };
        for (const QString &text : surroundings(QLatin1String(c.name)))
            EXPECT_TRUE(SecretDetector::containsSecret(text)) << qPrintable(text);
        for (const QString &text : surroundings("service"))
            EXPECT_FALSE(SecretDetector::containsSecret(text)) << qPrintable(text);
    }
}

TEST(SecretDetector, TakesContextOnlyFromTheSectionAValueSitsIn)
{
    const QString key = hex(40);
    const struct
    {
        const char *name;
        QString text;
        bool secret;
    } cases[] = {
        {"grandparent in YAML", "datadog:\n  keys:\n    # rotated monthly\n    app: " + key + "\n", false},
        {"grandparent with a key name", "datadog:\n  keys:\n\n    app_key: " + key + "\n", true},
        {"indented JSON", "{\n  \"datadog\": {\n    \"site\": \"eu\",\n    \"app_key\": \"" + key + "\"\n  }\n}", true},
        {"a section far above", "[datadog]\n" + QString("option = on\n").repeated(200) + "app_key = " + key + "\n", true},
        {"a later section", "[datadog]\napi_url = x\n[build]\napp_key = " + key + "\n", false},
        {"a sibling, not a parent", "datadog: true\napp_key: " + key + "\n", false},
        {"a commit hash in the section", "[datadog]\ncommit = " + key + "\n", false},
        {"an id in the section", "[datadog]\napp_key_id = " + key + "\n", false},
        {"named in a Kubernetes env list", "env:\n  - name: DATADOG_APP_KEY\n    value: \"" + key + "\"\n", true},
        {"password named in a field of its own", "{\"name\": \"DB_PASSWORD\", \"value\": \"Tr0ub4dor-3x!\"}", true},
        {"value of a field named otherwise", "- name: BUILD_COMMIT\n  value: \"" + key + "\"\n", false},
        {"a header in a curl command", "curl -H \"DD-APPLICATION-KEY: " + key + "\" https://api.example.com", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SecretDetector::containsSecret(c.text), c.secret) << qPrintable(c.text);
    }
}

TEST(SecretDetector, LeavesDocumentedExampleKeysAlone)
{
    const Case cases[] = {
        {"AWS credentials file", "[default]\naws_access_key_id = " "AKIA" "IOSFODNN7EXAMPLE\n"
                                 "aws_secret_access_key = " "wJalrXUtnFEMI/K7MDENG/bPxRfiCY" "EXAMPLEKEY\n"},
        {"AWS JSON", "{\"AccessKeyId\": \"" "ASIA" "IOSFODNN7EXAMPLE\", \"SecretAccessKey\": \""
                     "je7MtGbClwBF/2Zp9Utk/h3yCo8nvb" "EXAMPLEKEY\"}"},
        {"AWS key ids alone", "AKIA" "I44QH8DHBEXAMPLE or " "AKIA" "IOSFODNN7EXAMPLE"},
        {"AWS secret under a provider section", "aws:\n  key: " "wJalrXUtnFEMI/K7MDENG/bPxRfiCY" "EXAMPLEKEY\n"},
        {"another provider's example", "token = " "glpat-" "EXAMPLEexample1234567890"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(SecretDetector::containsSecret(c.text));
    }
}

// Credentials that their surroundings give away, whoever issued them.
TEST(SecretDetector, FindsCredentialsByTheirStructure)
{
    const QString password = "Xq7." + base62(6) + "~k2";
    const QString pemKey = pemBlock("EC " "PRIVATE KEY");
    const Case cases[] = {
        {"URL whose password holds dots", "amqp://svc:" + password + "@mq.internal:5672/vhost"},
        {"netrc entry", "machine api.example.com\n  login ada\n  password " + password + "\n"},
        {"Docker auths", "{\"auths\": {\"ghcr.io\": {\"auth\": \"" + QString::fromLatin1(("ada:" + password).toLatin1().toBase64()) + "\"}}}"},
        {"Kubernetes Secret holding a key in base64", "kind: Secret\ndata:\n  tls.key: " + QString::fromLatin1(pemKey.toLatin1().toBase64()) + "\n"},
        {"Kubernetes Secret holding a password", "kind: Secret\ndata:\n  password: " + QString::fromLatin1(password.toLatin1().toBase64()) + "\n"},
        {"WireGuard private key", "[Interface]\nPrivateKey = " + base64(42) + "A=\n"},
        {"Vault unseal key", "Unseal Key 2: " + base64(43) + "=\n"},
        {"kubeadm token", "kubeadm join 10.0.0.1:6443 --token " + lower(6) + "." + lower(16)},
        {"function key in a URL", "https://fn.azurewebsites.net/api/Export?code=" + base64url(54) + "=="},
        {"key in a URL", "https://feeds.example.com/export?format=csv&key=" + base62(40) + "&usp=embed"},
        {"storage signature in a URL", "https://st.blob.core.windows.net/c/f?sv=2022-11-02&sr=b&sig=" + base62(43) + "%3D"},
        {"--password option", "psql --password=" + password + " -h db"},
        {"-Password parameter", "Invoke-Sqlcmd -Username sa -Password '" + password + "' -Query x"},
        {"curl -u with a dotted password", "curl -u ada:" + password + " https://ci.example.com"},
        {"mysql -p", "mysqldump -u root -p" + password + " shop"},
        {"sshpass -p", "sshpass -p '" + password + "' ssh deploy@host"},
        {".NET credential", "new NetworkCredential(\"svc\", \"" + password + "\");"},
        {"PowerShell plain-text secure string", "ConvertTo-SecureString '" + password + "' -AsPlainText -Force"},
        {"Gradle credentials", "credentials {\n  username \"deploy\"\n  password \"" + password + "\"\n}"},
        {"Maven server", "<server><id>nexus</id><password>" + password + "</password></server>"},
        {"framework secret key", "app.config['SECRET_KEY'] = '" + base64url(40) + "'"},
        {"installer's password line", "Please use the following password to proceed to installation:\n\n" + hex(32) + "\n"},
        {"temporary password line", "[Note] A temporary password is generated for root@localhost: " + password + "\n"},
        {"generated password line", "Using generated security password: " + uuid() + "\n"},
        {"camelCase key name", "paymentsApiKey: " + base62(32)},
        {"kebab-case password name", "ldap-passwd = " + password},
        {"provider named in the key's name", "SAUCE_KEY=" + base62(24)},
        {"provider named by a neighbour", "SAUCE_USERNAME=ada\nSAUCE_APP_KEY=" + uuid() + "\n"},
        {"token of an issuer no row lists", "const t = \"zqx_" + base62(36) + "\";"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SecretDetector::containsSecret(c.text)) << qPrintable(c.text);
    }
}

// Each pattern runs only on the lines around what it needs: a credential
// spread over lines deep inside a long text, with that text naming the same
// words elsewhere, is still found whole.
TEST(SecretDetector, FindsCredentialsSpreadOverLinesDeepInALongText)
{
    const QString password = "Xq7." + base62(6) + "~k2";
    const Case cases[] = {
        {"netrc entry", "machine api.example.com\n  login ada\n  password " + password + "\n"},
        {"Gradle credentials", "credentials {\n  username \"deploy\"\n  password \"" + password + "\"\n}"},
        {"installer's password line", "Please use the following password to proceed to installation:\n\n" + hex(32) + "\n"},
        {"kubeadm token below its keyword", "# kubeadm bootstrap token\n" + lower(6) + "." + lower(16) + "\n"},
        {"Kubernetes Secret", "kind: Secret\ndata:\n  password: " + QString::fromLatin1(password.toLatin1().toBase64()) + "\n"},
    };
    QString ordinary;
    for (int line = 0; line < 2000; ++line)
        ordinary += QStringLiteral("the password policy and token docs, login page %1\n").arg(line);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SecretDetector::containsSecret(ordinary + c.text + ordinary));
    }
    EXPECT_FALSE(SecretDetector::containsSecret(ordinary));
}

// Patterns run only on the lines around the words they need, and those
// that need none only on the blocks of text where they may match: a
// credential found at the start, in the middle, across the edge of a 64 KB
// block or at the very end of a long text full of those words, also where
// its match starts on the line above its word or ends past a line break.
TEST(SecretDetector, FindsACredentialWhereverItSitsInALongText)
{
    const QString password = "Xq7." + base62(6) + "~k2";
    const Case cases[] = {
        {"token on a line of its own", "ghp_" "z9o6xi99fLJJ515cbpKf9YYueE0gCP0bUAhL"},
        {"token before a Windows line break", "export GH=" "ghp_" "z9o6xi99fLJJ515cbpKf9YYueE0gCP0bUAhL\r"},
        {"URL with a password", "postgres://app:" "NS1ztvWs4IHXYJI3" "@db.example.com:5432/app"},
        {"curl -u starting a continued line", "curl https://ci.example.com \\\n-u ada:" + password},
        {"password option starting a line", "--password=" + password},
        {"netrc entry over three lines", "machine api.example.com\nlogin ada\npassword " + password},
        {"installer's password two lines down", "Please use the following password to proceed:\n\n" + hex(32)},
        {"kubeadm token below its keyword", "# kubeadm bootstrap token\n" + lower(6) + "." + lower(16)},
        {"private key block", pemBlock("RSA " "PRIVATE KEY")},
        {"Discord bot token", "MTE5MTkyMTAzNTE4MDY2MTIx" ".8TlPlu._wsmzGlZT6WkwmBEmvX1Ylb3joqBfKsUBXpXkR"},
        {"Ably key", base62(6) + "." + base62(6) + ":" + base62(43)},
        {"token of an issuer no row lists", "acmecloud_" + base62(40)},
    };
    QString filler;
    for (int line = 0; line < 1000; ++line)
        filler += QStringLiteral("the password, token and login docs, -p for the port, key=value %1\n").arg(line);
    const QString toBlockEdge = filler.left(64 * 1024 - 8) + "\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SecretDetector::containsSecret(c.text + "\n" + filler)) << "at the start";
        EXPECT_TRUE(SecretDetector::containsSecret(filler + c.text + "\n" + filler)) << "in the middle";
        EXPECT_TRUE(SecretDetector::containsSecret(toBlockEdge + c.text + "\n" + filler)) << "across a block edge";
        EXPECT_TRUE(SecretDetector::containsSecret(filler + c.text)) << "at the end";
    }
    EXPECT_FALSE(SecretDetector::containsSecret(filler));
}

TEST(SecretDetector, LeavesStructuralLookAlikesAlone)
{
    const Case cases[] = {
        {"Secrets Manager ARN", "arn:aws:secretsmanager:eu-west-1:123456789012:secret:prod/database-password-AbC9dE"},
        {"kubeadm's documented token", "kubeadm join 10.0.0.1:6443 --token abcdef.0123456789abcdef"},
        {"dotted pair with no token near", "see section " + lower(6) + "." + lower(16) + " of the manual"},
        {"local storage emulator key", "DefaultEndpointsProtocol=http;AccountName=devstoreaccount1;AccountKey=Eby8vdM02xNOcqFlqUwJPLlmEtl"
                                       "CDXJ1OUzFT50uSRZ6IFsuFq2UVErCz4I6tq/K1SZFPTOtr/KBHBeksoGMGw==;"},
        {"ConfigMap data", "kind: ConfigMap\ndata:\n  greeting: " + QString::fromLatin1(QByteArray("Hello there, 2 worlds").toBase64()) + "\n"},
        {"options that take no password", "mkdir -p /tmp/x && docker run -p 8080:80 img && docker login --password-stdin"
                                          " && psql --password=$PGPASSWORD && curl -u \"$USER:$PASS\" https://x"},
        {"hash, id and path under secret-sounding names", "password_hash: " + hex(64) + "\nclient_id: " + uuid()
                                                              + "\nsecret_key_file: /run/secrets/app_key\n"},
        {"integrity and public keys", "\"integrity\": \"sha512-" + base62(60) + "\" pk_live_" + base62(40)},
        {"hash of a token format with a prefix glued on", "xzqx_" + hex(40)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(SecretDetector::containsSecret(c.text)) << qPrintable(c.text);
    }
}

// A provider's heading gives context to its own block only, not to the
// blocks that follow it at the same depth.
TEST(SecretDetector, AProviderHeadingCoversOnlyItsOwnBlock)
{
    const QString key = hex(40);
    const struct
    {
        const char *name;
        QString text;
        bool secret;
    } cases[] = {
        {"key in the provider's block", "datadog:\n  site: eu\n  app_key: " + key + "\n", true},
        {"key in the next block", "datadog:\n  site: eu\nbuild:\n  app_key: " + key + "\n", false},
        {"key in a nested next block", "services:\n  datadog:\n    site: eu\n  build:\n    app_key: " + key + "\n", false},
        {"key in the next JSON object", "{\n  \"datadog\": {\n    \"site\": \"eu\"\n  },\n  \"build\": {\n    \"app_key\": \"" + key + "\"\n  }\n}", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SecretDetector::containsSecret(c.text), c.secret) << qPrintable(c.text);
    }
}

// Tokens are found by their shape, whoever issued them: a short prefix, maybe
// an environment, and a generated body, also written as a shell would not
// read it ($aact_…).
TEST(SecretDetector, FindsTokensOfIssuersNoRowLists)
{
    const Case cases[] = {
        {"capitals prefix", "NRRA-" + base62(42)},
        {"short prefix", "thog-" + base62(32)},
        {"prefix and environment", "px-dep-" + base62(32)},
        {"environment alone", "live_" + base62(30)},
        {"issuer and environment", "sk_pr_" + base64url(48)},
        {"capitals and digits", "BBDC-" "Q7Z2M9K4R8T1V6X3B5N0C2D7F9G4H1J8K3L6"},
        {"three parts", "flb_live_" + base62(36)},
        {"dashed", "scp-live-" + base62(40)},
        {"underscored", "slk_" + base62(32)},
        {"dollar prefix", "APP_STORE_KEY=$aact_prod_" + base62(28)},
        {"dollar prefix in a sentence", "use $aact_prod_" + base62(28) + " for the upload"},
        {"short body with scattered digits", "const k = 'tr_prod_" "GspLv0Bj7WRr9auKn5NP';"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SecretDetector::containsSecret(c.text)) << qPrintable(c.text);
    }
}

// A value given to a key's name counts in whatever syntax it is written,
// judged by what the name promises: a UUID or a run of hex under a key's
// name is a key.
TEST(SecretDetector, ReadsAssignmentsInEveryCommonSyntax)
{
    const QString key = base62(32);
    const Case cases[] = {
        {"PowerShell", "$env:PAYMENTS_API_KEY = \"" + key + "\""},
        {"setx", "setx PAYMENTS_API_KEY \"" + key + "\""},
        {"fish", "set -gx PAYMENTS_API_KEY " + key},
        {"Jupyter", "%env PAYMENTS_API_KEY=" + key},
        {"Terraform default", "variable \"payments_api_key\" {\n  type    = string\n  default = \"" + key + "\"\n}"},
        {"compose environment", "services:\n  web:\n    environment:\n      - PAYMENTS_API_KEY=" + key + "\n"},
        {"keyword argument", "client = Payments(api_key=\"" + key + "\", timeout=5)"},
        {"UUID under a key's name", "CYPRESS_RECORD_KEY=" + uuid()},
        {"14 hex digits under a token's name", "IPINFO_TOKEN=" + hex(14)},
        {"generated key holding brackets", "SECRET_KEY = 'django-insecure-" + lower(20) + "(&" + lower(20) + "'"},
        {"English sentence", "The Exa key is " + key + ", keep it safe."},
        {"Spanish sentence", "La clave de Exa es " + key},
        {"German sentence", "Der TomTom-Schl\u00fcssel lautet " + key},
        {"Japanese sentence", "TomTom \u306e\u30ad\u30fc: " + key},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SecretDetector::containsSecret(c.text)) << qPrintable(c.text);
    }
}

// Values too short for any name's secret are passed over without reading
// the name; a password of the shortest length is still read, however many
// short values come before it.
TEST(SecretDetector, ReadsPasswordsFromTheShortestLength)
{
    const QString denseKeys = QStringLiteral(" key=").repeated(2000);
    EXPECT_TRUE(SecretDetector::containsSecret(QStringLiteral("DB_PASSWORD=Tr0ub4d!")));
    EXPECT_FALSE(SecretDetector::containsSecret(QStringLiteral("DB_PASSWORD=Tr0ub4d")));
    EXPECT_TRUE(SecretDetector::containsSecret(denseKeys + QStringLiteral(" DB_PASSWORD=Tr0ub4d!")));
    EXPECT_FALSE(SecretDetector::containsSecret(denseKeys + QStringLiteral(" DB_PASSWORD=Tr0ub4d")));
}

// Passwords and keys that their file's or call's structure gives away.
TEST(SecretDetector, FindsCredentialsInConfigurationStructures)
{
    const QString password = "Xq7." + base62(6) + "~k2";
    const auto encoded = [](const QString &text) { return QString::fromLatin1(text.toLatin1().toBase64()); };
    const Case cases[] = {
        {"pgpass line", "db.internal:5432:app:report:" + password + "\n"},
        {"PDO constructor", "$db = new PDO('mysql:host=db;dbname=shop', 'shop', '" + password + "');"},
        {"OpenDSObject", "Set o = ns.OpenDSObject(\"LDAP://dc1/cn=x\", \"admin\", \"" + password + "\", 1)"},
        {"FileZilla site", "<Server><Host>ftp.example.com</Host><Pass encoding=\"base64\">" + encoded(password) + "</Pass></Server>"},
        {"private JSON Web Key", "{\"kty\":\"EC\",\"crv\":\"P-256\",\"x\":\"" + base64url(43) + "\",\"d\":\"" + base64url(43) + "\"}"},
        {"npm _auth", "_auth=" + encoded("ada:" + password) + "\n"},
        {"npm _password", "//npm.example.com/:_password=" + encoded(password) + "\n"},
        {"Ansible become password", "ansible-playbook site.yml -e ansible_become_pass=" + password},
        {"Slack workflow trigger", "https://hooks.slack.com/triggers/T0" + upper(9) + "/" + digits(13) + "/" + hex(32)},
        {"htpasswd batch", "htpasswd -b /etc/nginx/.htpasswd ada " + password},
        {"Wi-Fi passphrase", "network={\n    ssid=\"home\"\n    psk=\"" + password + "\"\n}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SecretDetector::containsSecret(c.text)) << qPrintable(c.text);
    }
}

namespace {

// A call or an index computes the value in code; quoted, the same text is one.
TEST(SecretDetector, TakesACallOrAnIndexForCode)
{
    for (const char *code : {"db_pass = decrypt2(KEY)", "pass = arr[KEY]", "smtp_pass = hsmkdf7x[KEY]", "password = hsmkdf7x(KEY)"})
        EXPECT_FALSE(SecretDetector::containsSecret(QString::fromLatin1(code))) << code;
    for (const char *value : {"db_pass = \"decrypt2(KEY)\"", "smtp_pass = 'hsmkdf7x[KEY]'"})
        EXPECT_TRUE(SecretDetector::containsSecret(QString::fromLatin1(value))) << value;
}

// An image of a few kilobytes, shorter than the runs of base64 passed over
// whole, spells a key's shape by chance; outside a data URI the same run holds one.
TEST(SecretDetector, LeavesKeyShapesInsideASmallDataUriAlone)
{
    std::mt19937 random(8);
    QByteArray image;
    for (int i = 0; i < 2200; ++i)
        image.append(char(random()));
    const QString base64 = QString::fromLatin1(image.toBase64(QByteArray::OmitTrailingEquals));
    const QString payload = base64.left(1500) + "/AKIA" "Q3EGRTZ5V2XMPL7K/" + base64.mid(1500);
    ASSERT_LT(payload.size(), 4096);
    EXPECT_FALSE(SecretDetector::containsSecret("<img alt=\"\" src=\"data:image/png;base64," + payload + "\">"));
    EXPECT_FALSE(SecretDetector::containsSecret(".hero {\n  background-image: url(\"data:image/png;base64," + payload + "\");\n}"));
    EXPECT_TRUE(SecretDetector::containsSecret("payload: " + payload));
}

} // namespace

namespace {

// A link may carry its page's state, compressed to base64url longer than
// any token: a token's shape spelt inside it is chance. The same shape in a
// short link, or the same run outside a link, is a token.
TEST(SecretDetector, LeavesKeyShapesInsideALinksLongStateAlone)
{
    std::mt19937 random(9);
    QByteArray state;
    for (int i = 0; i < 480; ++i)
        state.append(char(random()));
    const QString encoded = QString::fromLatin1(state.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    const QString token = QStringLiteral("gw-goAAo5MAAW3BaHgEEilU0tEhmzQ212BJ0ry4SOg");
    const QString payload = encoded.left(300) + "/" + token + "/" + encoded.mid(300);
    EXPECT_FALSE(SecretDetector::containsSecret("[Playground](https://play.example.org/?target=6#code/" + payload + ")"));
    // Where no base64url character follows the token, the run is still the link's.
    EXPECT_FALSE(SecretDetector::containsSecret("https://play.example.org/#code/" + encoded.left(600).remove(u'-').remove(u'_') + "/" + token + ")"));
    EXPECT_TRUE(SecretDetector::containsSecret("state: " + payload));
    EXPECT_TRUE(SecretDetector::containsSecret("https://hooks.example.org/in/" + token));
}

} // namespace
