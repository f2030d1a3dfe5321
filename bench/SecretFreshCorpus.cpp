// A check kept apart from the rule table: written from other documents than
// the table's rows (GitHub's list of supported secret scanning patterns and
// partner token formats, TruffleHog's and detect-secrets' plugin
// descriptions, the tools' own manuals for the structural kinds), with
// fresh random bodies, and with issuers the table does not list at all.
#include "SecretCorpus.h"
#include "SecretCorpusRandom.h"

namespace tamo::bench {

namespace {

const char *const symbols = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789.!~*-";

// A password people choose: letters, digits and URL-legal punctuation.
QString password(Random &r)
{
    return r.chars(letters, 3) + r.chars(digits, 2) + r.chars(symbols, 6 + r.below(6));
}

// How a token is copied: alone, in a string of code, in an env file.
QString placed(Random &r, const QString &token)
{
    return r.pick({token, token + "\n", "const token = \"" + token + "\";", "TOKEN=" + token + "\n",
                   "  headers: {Authorization: `Bearer " + token + "`}"});
}

Kind token(const char *name, std::function<QString(Random &)> make)
{
    return {name, [make](Random &r) { return placed(r, make(r)); }};
}

// clang-format off
const QList<Family> &families()
{
    static const QList<Family> list = {
        {"tokens of listed issuers", {
            token("GitHub user-to-server", [](Random &r) { return checksummed(r, "ghu_"); }),
            token("GitLab deploy token", [](Random &r) { return "gldt-" + r.chars(base64url, 20); }),
            token("Slack user token", [](Random &r) { return "xoxp-" + r.chars(digits, 11) + "-" + r.chars(digits, 12) + "-" + r.chars(digits, 13) + "-" + r.chars(hex, 32); }),
            token("Stripe restricted key", [](Random &r) { return "rk_test_" + r.chars(base62, 99); }),
            token("OpenAI service account key", [](Random &r) { return "sk-svcacct-" + r.chars(base64url, 120); }),
            token("Anthropic admin key", [](Random &r) { return "sk-ant-admin01-" + r.chars(base64url, 93) + "AA"; }),
            token("Azure Storage identifiable key", [](Random &r) { return r.chars(base64, 76) + "+ASt" + r.chars(base64, 5) + "w=="; }),
            token("Azure Functions identifiable key", [](Random &r) { return r.chars(base64url, 44) + "AzFu" + r.chars(base64url, 5) + "Q=="; }),
            token("Tencent Cloud secret id", [](Random &r) { return "AKID" + r.chars(base62, 32); }),
            token("Shopify custom app token", [](Random &r) { return "shpca_" + r.chars(hex, 32); }),
            token("Hugging Face org token", [](Random &r) { return "api_org_" + r.chars(letters, 34); }),
            token("Doppler service account token", [](Random &r) { return "dp.sa." + r.chars(base62, 43); }),
            token("Grafana Cloud token", [](Random &r) { return "glc_" + r.chars(base64, 60) + "=="; }),
            token("Postman key", [](Random &r) { return "PMAK-" + r.chars(hex, 24) + "-" + r.chars(hex, 34); }),
            token("Resend key", [](Random &r) { return "re_" + r.chars(base62, 8) + "_" + r.chars(base62, 24); }),
            token("Tavily key", [](Random &r) { return "tvly-" + r.chars(base62, 32); }),
            token("Trello token", [](Random &r) { return "ATTA" + r.chars(hex, 64) + r.chars("0123456789ABCDEF", 8); }),
            token("Salesforce access token", [](Random &r) { return "00D" + r.chars(base62, 15) + "!" + r.chars(base62, 96); }),
            token("AWS temporary key id", [](Random &r) { return "ASIA" + r.chars("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567", 16); }),
            token("JWT with an RS256 header", [](Random &r) { return base64Of(R"({"alg":"RS256","kid":")" + r.chars(hex, 8).toLatin1() + R"("})", true) + "." + base64Of(R"({"sub":")" + r.chars(digits, 9).toLatin1() + R"("})", true) + "." + r.chars(base64url, 86); }),
        }},
        {"tokens of unlisted issuers", {
            token("Adafruit IO key", [](Random &r) { return "aio_" + r.chars(base62, 28); }),
            token("Ory personal token", [](Random &r) { return "ory_pat_" + r.chars(base62, 32); }),
            token("Prefect bot key", [](Random &r) { return "pnb_" + r.chars(base62, 36); }),
            token("Gitpod token", [](Random &r) { return "gitpod_" + r.chars(base62, 40); }),
            token("Rootly key", [](Random &r) { return "rootly_" + r.chars(base62, 48); }),
            token("Zuplo key", [](Random &r) { return "zpka_" + r.chars(base62, 32) + "_" + r.chars(hex, 8); }),
            token("Tines token", [](Random &r) { return "tines_" + r.chars(base62, 40); }),
            token("Linear webhook secret", [](Random &r) { return "lin_wh_" + r.chars(base62, 40); }),
            token("Ubidots token", [](Random &r) { return "BBFF-" + r.chars(base62, 30); }),
            token("Svix signing secret", [](Random &r) { return "whsk_" + r.chars(base62, 32); }),
            token("Lemon-style live key", [](Random &r) { return "lmsq_live_" + r.chars(base62, 44); }),
            token("Upstash-style token", [](Random &r) { return "ups_" + r.chars(base62, 40); }),
        }},
        {"credentials in structure", {
            {"URL with a dotted password", [](Random &r) { return r.pick({"amqp", "mysql", "redis", "mongodb", "ftp"}) + "://" + r.pick({"svc", "admin", "ada.l"}) + ":" + password(r) + "@" + r.pick({"mq.internal:5672/vhost", "db.example.net/app", "10.1.2.3"}); }},
            {"netrc entry", [](Random &r) { return "machine " + r.pick({"api.heroku.com", "github.com", "files.example.org"}) + "\n  login " + r.pick({"ada@example.com", "deploy"}) + "\n  password " + password(r) + "\n"; }},
            {"Docker config auths", [](Random &r) { return "{\n  \"auths\": {\n    \"" + r.pick({"https://index.docker.io/v1/", "ghcr.io", "registry.example.com:5000"}) + "\": {\n      \"auth\": \"" + base64Of(("deploy:" + password(r)).toLatin1()) + "\"\n    }\n  }\n}"; }},
            {"Kubernetes Secret with a base64 key", [](Random &r) { return "apiVersion: v1\nkind: Secret\nmetadata:\n  name: tls\ntype: kubernetes.io/tls\ndata:\n  tls.crt: " + base64Of(pem(r, "CERTIFICATE", 4).toLatin1()) + "\n  tls.key: " + base64Of(pem(r, r.pick({"PRIVATE KEY", "EC PRIVATE KEY"}), 4).toLatin1()) + "\n"; }},
            {"Kubernetes Secret with a password", [](Random &r) { return "apiVersion: v1\nkind: Secret\nmetadata:\n  name: db\ndata:\n  username: " + base64Of("app") + "\n  password: " + base64Of(password(r).toLatin1()) + "\n"; }},
            {"WireGuard interface", [](Random &r) { return "[Interface]\nAddress = 10.0.0.2/32\n" + r.pick({"PrivateKey", "PresharedKey"}) + " = " + r.chars(base64, 42) + r.pick({"A", "E", "g", "w"}) + "=\n"; }},
            {"Vault init output", [](Random &r) { return r.pick({"Unseal Key 1: " + r.chars(base64, 43) + "=", "Recovery Key 3: " + r.chars(base64, 43) + "=", "Initial Root Token: hvs." + r.chars(base62, 24)}) + "\n"; }},
            {"kubeadm bootstrap token", [](Random &r) { return r.pick({"kubeadm join 10.0.0.1:6443 --token ", "bootstrapTokens:\n- token: \""}) + r.chars(lowerDigits, 6) + "." + r.chars(lowerDigits, 16) + "\n"; }},
            {"capability URL", [](Random &r) { return r.pick({"https://fn-" + r.chars(lowerDigits, 6) + ".azurewebsites.net/api/Export?code=" + r.chars(base64url, 54) + "==", "https://st" + r.chars(lowerDigits, 8) + ".blob.core.windows.net/c/f.zip?sv=2022-11-02&se=2027-01-01&sr=b&sp=r&sig=" + r.chars(base62, 43) + "%3D", "https://hooks.slack.com/services/T" + r.chars(upperDigits, 10) + "/B" + r.chars(upperDigits, 10) + "/" + r.chars(base62, 24)}); }},
            {"private key block", [](Random &r) { return "{\"type\": \"service_account\", \"private_key\": \"-----BEGIN PRIVATE KEY-----\\n" + r.chars(base64, 64) + "\\n" + r.chars(base64, 64) + "\\n-----END PRIVATE KEY-----\\n\"}"; }},
        }},
        {"passwords handed to a command", {
            {"long password option", [](Random &r) { return r.pick({"psql --password=", "vault login -method=userpass username=ada password=", "docker login -u ada --password ", "az login -u ada@example.com -p "}) + password(r); }},
            {"PowerShell -Password", [](Random &r) { return "Invoke-Sqlcmd -ServerInstance db01 -Username sa -Password '" + password(r) + "' -Query \"SELECT 1\""; }},
            {"curl -u", [](Random &r) { return "curl -fsS -u " + r.pick({"ada", "ci-bot", "admin"}) + ":" + password(r) + " https://ci.example.com/api/json"; }},
            {"mysql -p", [](Random &r) { return "mysqldump -h db -u root -p" + password(r) + " shop > shop.sql"; }},
            {"sshpass", [](Random &r) { return "sshpass -p '" + password(r) + "' ssh deploy@10.0.0.5"; }},
            {"credential constructor", [](Random &r) { return r.pick({"var cred = new NetworkCredential(\"svc\", \"" + password(r) + "\");", "new UsernamePasswordCredentials(\"ada\", \"" + password(r) + "\")", "$c = New-Object PSCredential('ada', (ConvertTo-SecureString '" + password(r) + "' -AsPlainText -Force))"}); }},
            {"Gradle and Maven credentials", [](Random &r) { return r.pick({"credentials {\n    username \"deploy\"\n    password \"" + password(r) + "\"\n}", "<server>\n  <id>nexus</id>\n  <username>deploy</username>\n  <password>" + password(r) + "</password>\n</server>"}); }},
            {"framework secret key", [](Random &r) { return r.pick({"SECRET_KEY = '", "app.config['SECRET_KEY'] = '", "secret_key_base: "}) + r.chars(symbols, 50) + r.pick({"'", "'", ""}); }},
            {"installer's password line", [](Random &r) { return r.pick({"Please use the following password to proceed to installation:\n\n" + r.chars(hex, 32) + "\n", "Using generated security password: " + versionFourUuid(r) + "\n", "[Note] A temporary password is generated for root@localhost: " + password(r) + "\n"}); }},
        }},
        {"values given to secret names", {
            {"key-named variable", [](Random &r) { return r.pick({"PAYMENTS_API_KEY", "paymentsApiKey", "payments-api-key", "Payments.ApiKey", "INTERNAL_TOKEN", "webhookSecret"}) + r.pick({"=", ": ", " = \""}) + r.chars(base62, 32); }},
            {"password variants", [](Random &r) { return r.pick({"DB_PASSWD", "db.pwd", "SmtpPassword", "ldap-password", "Credential"}) + r.pick({"=", ": ", " := \""}) + password(r); }},
            {"provider named in the key's name", [](Random &r) { return r.pick({"SAUCE_KEY", "BROWSERSTACK_KEY", "KEYGEN_TOKEN", "ALGOLIA_SECRET"}) + "=" + r.chars(base62, 24); }},
            {"provider named by a neighbour", [](Random &r) { return "SAUCE_USERNAME=ada\nSAUCE_ACCESS_KEY=" + versionFourUuid(r) + "\n"; }},
        }},
    };
    return list;
}

QString integrity(Random &r) { return "\"integrity\": \"sha512-" + r.chars(base64, 86) + "==\""; }

// Look-alikes, each kind on its own.
const QList<Kind> &lookAlikes()
{
    static const QList<Kind> kinds = {
        {"commit SHAs", [](Random &r) { return "commit " + r.chars(hex, 40) + "\nMerge: " + r.chars(hex, 7) + " " + r.chars(hex, 7) + "\n    Revert \"" + r.chars(hex, 12) + "\"\n"; }},
        {"UUIDs", [](Random &r) { return "request_id=" + versionFourUuid(r) + " user_id: " + versionFourUuid(r) + " {\"tenantId\": \"" + versionFourUuid(r) + "\"}"; }},
        {"checksums", [](Random &r) { return r.chars(hex, 64) + "  tamocove-1.2.0.tar.gz\nmd5: " + r.chars(hex, 32) + "\nsha1sum: " + r.chars(hex, 40); }},
        {"lockfile integrity", integrity},
        {"Docker digests", [](Random &r) { return "FROM debian@sha256:" + r.chars(hex, 64) + "\nDigest: sha256:" + r.chars(hex, 64); }},
        {"base64 images", [](Random &r) { return "background-image: url(\"data:image/png;base64,iVBORw0KGgo" + r.chars(base64, 600) + "\");"; }},
        {"colours", [](Random &r) { QString t; for (int i = 0; i < 12; ++i) t += "--c" + QString::number(i) + ": #" + r.chars(hex, 6) + "; "; return t; }},
        {"minified identifiers", [](Random &r) { return "var _0x" + r.chars(hex, 4) + "=function(a,b){return a.key_" + r.chars("abcdefghijklmnopqrstuvwxyz", 6) + "(b)};module.exports={token:t,secret:s,id:\"" + r.chars(base62, 16) + "\"};"; }},
        {"ARNs and resource names", [](Random &r) { return r.pick({"arn:aws:secretsmanager:eu-west-1:" + r.chars(digits, 12) + ":secret:prod/db-password-" + r.chars(base62, 6), "arn:aws:kms:us-east-1:" + r.chars(digits, 12) + ":key/" + versionFourUuid(r), "projects/app/secrets/api-key/versions/3", "/subscriptions/" + versionFourUuid(r) + "/resourceGroups/rg/providers/Microsoft.KeyVault/vaults/kv-app/secrets/db-password"}); }},
        {"documented example keys", [](Random &) { return QString(QStringList{"aws_access_key_id = AKIAIOSFODNN7EXAMPLE", "kubeadm join 10.0.0.1:6443 --token abcdef.0123456789abcdef", "AccountKey=Eby8vdM02xNOcqFlqUwJPLlmEtlCDXJ1OUzFT50uSRZ6IFsuFq2UVErCz4I6tq/K1SZFPTOtr/KBHBeksoGMGw==", "key: C2y6yDjf5/R+ob0N8A7Cgv30VRDJIWEHLM+4QDU5DE2nQ9nDuVTqobD7b8mGGyPMbIZnqyMsEcaGQy67XIw/Jw=="}.join(u'\n')); }},
        {"placeholders", [](Random &r) { return r.pick({"API_KEY=YOUR_API_KEY", "token: <token>", "password: changeme", "SECRET=xxxxxxxxxxxxxxxxxxxx", "client_secret: ${CLIENT_SECRET}", "DB_PASSWORD=\"\""}); }},
        {"ids and hashes under named fields", [](Random &r) { return r.pick({"client_id: " + versionFourUuid(r), "password_hash: " + r.chars(hex, 64), "api_key_id = " + r.chars(hex, 32), "secret_sha256: " + r.chars(hex, 64), "token_fingerprint=" + r.chars(hex, 40)}); }},
        {"paths and module names", [](Random &r) { return r.pick({"/etc/ssl/private/" + r.chars(lowerDigits, 8) + ".key", "secret_key_file: /run/secrets/app_key", "import { createApiKeyGuard } from '@nestjs/passport';", "node_modules/.pnpm/@types+jsonwebtoken@9.0.6/node_modules"}); }},
    };
    return kinds;
}
// clang-format on

} // namespace

QList<SecretSample> freshSecretCorpus(int samplesPerKind, quint32 seed)
{
    return samplesOf(families(), lookAlikes(), samplesPerKind, seed);
}

} // namespace tamo::bench
