#include "app/SecretDetector.h"

#include <QString>
#include <gtest/gtest.h>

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
        {"Basic authorization", "curl -H 'Authorization: " "Basic " "YWRtaW46TlMxenR2V3M0SUhYWUpJMw==' https://x"},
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
