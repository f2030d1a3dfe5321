#include "app/SecretDetector.h"

#include <QString>
#include <gtest/gtest.h>

using namespace tamo;

// The keys below are random fakes. Each prefix is a separate literal so that
// secret scanners leave this file alone.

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
        {"GitHub classic token",
         "git remote set-url origin https://" "ghp_" "M0XvqZjxTW3xvboSRt5Mh3dAwVtRMflhbmua@github.com/me/repo.git"},
        {"GitHub OAuth token", "GITHUB_TOKEN=" "gho_" "ptt0Azn0DNRUQxA71p2Td8VKqxryo1nIj7BR\n"},
        {"GitHub fine-grained token",
         "token: " "github_pat_" "d03Q2ybv097SHzxgQA6TCv_Y4dhKMlRdZQ9QsTXUuSnH6av1Ib8pp1xxXHU0BScJXj675eVq30XYqaNUDq"},
        {"AWS access key id", "{\"AccessKeyId\": \"" "AKIA" "IFPUW45YDESOK72L\", \"Status\": \"Active\"}"},
        {"AWS temporary key id", "export AWS_ACCESS_KEY_ID=" "ASIA" "LSDD4VEYX2GSAXMK"},
        {"AWS secret in credentials file",
         "[default]\naws_access_key_id = x\n" "aws_secret_access_key" " = BPs0jSO2Jkf08MMF1ulMMCw3XVy27dFanUrOSE62\n"},
        {"AWS secret as a prefixed variable",
         "export TF_VAR_AWS_SECRET_ACCESS_KEY" "=\"BPs0jSO2Jkf08MMF1ulMMCw3XVy27dFanUrOSE62\""},
        {"OpenAI legacy key", "OPENAI_API_KEY=" "sk-" "HbNdZU0NYJ2gClNbc7HrT3BlbkFJd0APsmYaUSRCsllZq3Zy"},
        {"OpenAI project key",
         "client = OpenAI(api_key=\"" "sk-" "proj-fvmaQtKnP_VSGVBrYSuIb9OZiFZ3HLKv797TPNbpjava1bMZwIMlvdp5gjTrD8Osj_"
         "LnZ5R-j_T3BlbkFJ8U_m7aSz7NRSOtv75y4SXvE9rwLbAtf6e9cpCGybY9lMR4pAwBp3GVy1PixOqoRGrB5Vpg5C6Q\")"},
        {"OpenAI service account key",
         "sk-" "svcacct-syHZytfqY6K1Qjah4dXd3eOa1Zcc_a4CgOFfqRgz7IhYePP2lny2pg17-dUM2jNKogorTAuRVpT3BlbkFJQ09oiVe"},
        {"OpenAI admin key",
         "Bearer " "sk-" "admin-qptzsJqLOJqu3g9DYpQaxEN-cNljiRkV71kDRuIr2jhTxs-OHKDpnJh_rgiOT3BlbkFJ"},
        {"Stripe live secret key",
         "Stripe::setApiKey('" "sk_live_" "51qCdpa0WI2Kk8xxo3GI0uoV6vGTFN4g3AfCK9eVGViflxutnrYecpJbsNaUXkFVi3Cz');"},
        {"Stripe restricted test key", "key " "rk_test_" "51v82BHZO0vk3ZdjYYCfrpx8IH5vbljomsx29WujczU9YGP6Sx."},
        {"Slack bot token", "SLACK_BOT_TOKEN=" "xoxb-" "7851426367897-1057750818565-ufmcTZv6Alsau4ywWylEHwUw"},
        {"Slack user token",
         "\"" "xoxp-" "276544185200-738782496745-4623040781461-f2388dc10da5bffacefd697312bba82a\""},
        {"Slack webhook URL",
         "curl -X POST https://" "hooks.slack.com/services/" "T4SRG38V0/B2ZDAQWBQYH/PzDalfDsnqdVtx8qRuzg1ODn"
         " -d '{\"text\":\"hi\"}'"},
        {"Google API key",
         "https://maps.googleapis.com/maps/api/js?key=" "AIza" "3-5SApYXfE_1ds3vbgqMMvFuz4zf3ATNeY2&callback=init"},
        {"JSON Web Token",
         "Authorization: Bearer " "eyJ" "hbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiI0ZjFjMmE5ZSIsIm5hbWUiOiJBZGEg"
         "TG92ZWxhY2UiLCJpYXQiOjE3MTgwMDAwMDB9.Pseh093Fj9fOptqCWCsuZrJZaVLaPeAU5moHH5F_grA"},
        {"RSA private key", "Here it is:\n" + pemBlock("RSA " "PRIVATE KEY")},
        {"EC private key", pemBlock("EC " "PRIVATE KEY")},
        {"DSA private key", pemBlock("DSA " "PRIVATE KEY")},
        {"PKCS #8 private key", pemBlock("PRIVATE" " KEY")},
        {"encrypted PKCS #8 private key", pemBlock("ENCRYPTED " "PRIVATE KEY")},
        {"OpenSSH private key",
         "-----BEGIN " "OPENSSH PRIVATE KEY-----\n"
         "b3BlbnNzaC1rZXktdjEAeDowfJNv8JBivKjfjsgyZrIYNsmdp/6lTqSrVFb3pG0wgIBayKQ2QQ==\n"},
        {"legacy encrypted PEM with headers",
         pemBlock("RSA " "PRIVATE KEY", "Proc-Type: 4,ENCRYPTED\r\nDEK-Info: AES-128-CBC,3F17F5316E2BAC89\r\n\r\n")},
        {"PGP private key block", pemBlock("PGP " "PRIVATE KEY BLOCK", "Comment: backup\n\n")},
        {"private key escaped in JSON",
         "{\"type\": \"service_account\", \"private_key\": \"-----BEGIN " "PRIVATE KEY-----\\n"
         "GPzEyoL8EsaJd/wyXxQPplH8ACyjkz4jmBQlm7knI4pShZFC8ZrXbeg/fT3pG+h8\\n-----END PRIVATE KEY-----\\n\"}"},
        {"key among non-Latin text", "Schlüssel für 🚀: " "ghp_" "M0XvqZjxTW3xvboSRt5Mh3dAwVtRMflhbmua — geheim!"},
        {"key as the whole text", "AKIA" "IFPUW45YDESOK72L"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SecretDetector::containsSecret(c.text));
    }
}

TEST(SecretDetector, LeavesOrdinaryTextAlone)
{
    const Case cases[] = {
        {"empty text", ""},
        {"UUID", "Request 123e4567-e89b-12d3-a456-426614174000 failed"},
        {"git SHA", "Reverted commit 3f786850e387550fdab836ed7e6dc881de23001b (gh-pages)"},
        {"SHA-256", "sha256:2a7dccc06616cd334b459e42220d8c947e0dedc8b137913993ed6da209da9909"},
        {"base64 image",
         "<img src=\"data:image/png;base64,iVBORw0KGgqyBnmWGYKibjszuKOWCfDu7nsbnP9s6AUXBw65W3x3R2eJE94xglyEO5Xh37MI"
         "qanLk/O3uCot1I/LNkdZ8k0NvYuJFoUwXaNztKh68T4di3pyu2K5aZd2GF4rH6N/O0jOyoH0UL5DVPB6Xb1QOufMBwsG9/SOP8b3mdPZBmzcF"
         "/I0ur6s+206mny3xz9OVDzsw/0dpVV9mJN/LvJme/JoJi8H0AkMKwT5XfbOfUGPd4IX1Eds8Ofcixic9Od3CSLsXnb23y4awynvj+pEwUvs7"
         "B34sV721oVBAyhKRHE5aUC5VyymAY6o5vzAe9uuL7XOqwjLtAfKtLRvpGI2zWUhH+tPzxvVVutPN6KXd+c/i0WuZBogqsYGHYOVByNOaxxzR"
         "p8hPa7ThibGfs8=\">"},
        {"long URL with a query",
         "https://www.example.com/search/results?query=secret+access+keys&session=8f14e45fceea167a5a36dedd4bea2543"
         "&utm_source=newsletter&utm_campaign=spring_sale_2024&ref=sk-hdr&cursor=eyJwYWdlIjoyLCJzaXplIjo1MH0"},
        {"prose about key prefixes",
         "OpenAI keys start with sk- and AWS access key ids with AKIA; never paste them into chat. "
         "Set OPENAI_API_KEY=sk-... in your shell, and aws_secret_access_key = <your secret> in the file."},
        {"code identifiers", "if (task_live_updates && disk_test_results.ok()) risk_live_feed.stop(); ask-me-anything"},
        {"dashed identifier after sk-", ".sk-button-primary-hover-background-transition-duration { color: red }"},
        {"placeholder tokens", "GITHUB_TOKEN=ghp_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx AKIAXXXXXXXXXXXXXXXX "
                               "sk_live_XXXXXXXXXXXXXXXXXXXXXXXXXXXX xoxb-your-slack-bot-token-goes-right-here"},
        {"documented webhook placeholder",
         "https://hooks.slack.com/services/T00000000/B00000000/XXXXXXXXXXXXXXXXXXXXXXXX"},
        {"Stripe publishable key", "pk_live_51qCdpa0WI2Kk8xxo3GI0uoV6vGTFN4g3AfCK9eVGViflxutnrYecpJ"},
        {"key glued to a word", "xghp_" "M0XvqZjxTW3xvboSRt5Mh3dAwVtRMflhbmua and MYAKIA" "IFPUW45YDESOK72L"},
        {"token one character too long", "ghp_" "M0XvqZjxTW3xvboSRt5Mh3dAwVtRMflhbmuaQ"},
        {"access key id one character short", "AKIA" "IFPUW45YDESOK72"},
        {"access key id run into more letters", "AKIA" "IFPUW45YDESOK72LX"},
        {"AWS secret placeholder", "aws_secret_access_key=ChangeMeBeforeDeploying"},
        {"unsigned JSON Web Token", "eyJhbGciOiJub25lIiwidHlwIjoiSldUIn0.eyJzdWIiOiI0ZjFjMmE5ZSJ9."},
        {"single base64url segment", "cursor=eyJwYWdlIjoyLCJzaXplIjo1MCwic29ydCI6ImRlc2MifQ"},
        {"public key and certificate",
         pemBlock("PUBLIC KEY") + pemBlock("CERTIFICATE") + "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIGPzEyoL8Esa me@host"},
        {"private key header without key material",
         "-----BEGIN RSA " "PRIVATE KEY-----\n...\n-----END RSA PRIVATE KEY-----"},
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
                                        "every rabbit ate some greens\n");
    QString text;
    text.reserve(50 * 1024 * 1024 + 100);
    while (text.size() < 50 * 1024 * 1024)
        text += line;
    EXPECT_FALSE(SecretDetector::containsSecret(text));

    text += QStringLiteral("AKIA" "IFPUW45YDESOK72L");
    EXPECT_TRUE(SecretDetector::containsSecret(text));
}
