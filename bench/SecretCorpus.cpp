#include "SecretCorpus.h"
#include "SecretCorpusRandom.h"

#include <QByteArray>
#include <QStringList>

namespace tamo::bench {

namespace {

QString discordId(Random &random)
{
    return base64Of((QString::number(1 + random.below(9)) + random.chars(digits, 17)).toLatin1(), true);
}

// Tokens that stand alone; each is set into one of the surroundings below.
const QList<Kind> &tokenKinds()
{
    static const QList<Kind> kinds = {
        {"GitHub classic token", [](Random &r) { return checksummed(r, r.pick({"ghp_", "gho_", "ghu_", "ghs_", "ghr_"}).toLatin1()); }},
        {"GitHub fine-grained token", [](Random &r) { return "github_pat_" + r.chars(base62, 22) + "_" + r.chars(base62, 59); }},
        {"npm token", [](Random &r) { return checksummed(r, "npm_"); }},
        {"GitLab token", [](Random &r) { return r.pick({"glpat-", "gldt-", "glrt-", "glcbt-", "glptt-", "glft-", "gloas-"}) + r.chars(base62, 20); }},
        {"GitLab routable token", [](Random &r) { return "glpat-" + r.chars(base64url, 27) + ".01." + r.chars("0123456789abcdefghijklmnopqrstuvwxyz", 9); }},
        {"AWS access key id", [](Random &r) { return r.pick({"AKIA", "ASIA"}) + r.chars(upperDigits, 16); }},
        {"Google API key", [](Random &r) { return "AIza" + r.chars(base64url, 35); }},
        {"Google OAuth client secret", [](Random &r) { return "GOCSPX-" + r.chars(base64url, 28); }},
        {"Google OAuth access token", [](Random &r) { return "ya29." + r.chars(base64url, 120); }},
        {"OpenAI key", [](Random &r) { return "sk-" + r.chars(base62, 20) + "T3BlbkFJ" + r.chars(base62, 20); }},
        {"OpenAI project key", [](Random &r) { return "sk-proj-" + r.chars(base64url, 156); }},
        {"Anthropic key", [](Random &r) { return "sk-ant-api03-" + r.chars(base64url, 93) + "AA"; }},
        {"Stripe secret key", [](Random &r) { return r.pick({"sk_live_", "sk_test_", "rk_live_"}) + r.chars(base62, 99); }},
        {"Stripe webhook secret", [](Random &r) { return "whsec_" + r.chars(base62, 32); }},
        {"Slack bot token", [](Random &r) { return r.pick({"xoxb-", "xoxp-"}) + r.chars(digits, 12) + "-" + r.chars(digits, 13) + "-" + r.chars(base62, 24); }},
        {"Slack app token", [](Random &r) { return "xapp-1-A" + r.chars(upperDigits, 10) + "-" + r.chars(digits, 13) + "-" + r.chars(hex, 64); }},
        {"PyPI token", [](Random &r) { return "pypi-AgEIcHlwaS5vcmc" + r.chars(base64url, 150); }},
        {"Hugging Face token", [](Random &r) { return r.pick({"hf_", "api_org_"}) + r.chars(letters, 34); }},
        {"SendGrid key", [](Random &r) { return "SG." + r.chars(base64url, 22) + "." + r.chars(base64url, 43); }},
        {"Twilio API key", [](Random &r) { return "SK" + r.chars(hex, 32); }},
        {"Shopify token", [](Random &r) { return r.pick({"shpat_", "shpca_", "shppa_", "shpss_"}) + r.chars(hex, 32); }},
        {"DigitalOcean token", [](Random &r) { return r.pick({"dop_v1_", "doo_v1_", "dor_v1_"}) + r.chars(hex, 64); }},
        {"Databricks token", [](Random &r) { return "dapi" + r.chars(hex, 32); }},
        {"Vault token", [](Random &r) { return r.pick({"hvs.", "hvb."}) + r.chars(base62, 24 + r.below(70)); }},
        {"Doppler token", [](Random &r) { return r.pick({"dp.pt.", "dp.st.", "dp.ct.", "dp.sa."}) + r.chars(base62, 43); }},
        {"Linear key", [](Random &r) { return "lin_api_" + r.chars(base62, 40); }},
        {"Postman key", [](Random &r) { return "PMAK-" + r.chars(hex, 24) + "-" + r.chars(hex, 34); }},
        {"Grafana service account token", [](Random &r) { return "glsa_" + r.chars(base62, 32) + "_" + r.chars(hex, 8); }},
        {"Grafana Cloud token", [](Random &r) { return "glc_" + base64Of(R"({"o":")" + r.chars(digits, 6).toLatin1() + R"(","n":"stack-)" + r.chars(digits, 6).toLatin1() + R"(","k":")" + r.chars(base62, 24).toLatin1() + "\"}"); }},
        {"New Relic user key", [](Random &r) { return "NRAK-" + r.chars(upperDigits, 27); }},
        {"Sentry auth token", [](Random &r) { return r.pick({"sntryu_" + r.chars(hex, 64), "sntrys_eyJ" + r.chars(base64, 90) + "_" + r.chars(base64, 43)}); }},
        {"Discord bot token", [](Random &r) { return discordId(r) + "." + r.chars(base64url, 6) + "." + r.chars(base64url, 27 + 11 * r.below(2)); }},
        {"Telegram bot token", [](Random &r) { return r.chars("123456789", 1) + r.chars(digits, 9) + ":AA" + r.chars(base64url, 33); }},
        {"Microsoft Entra client secret", [](Random &r) { return r.chars(base62, 3) + r.chars(digits, 1) + "Q~" + r.chars(base64url, 34); }},
        {"JSON Web Token", jwt},
        {"Docker Hub token", [](Random &r) { return "dckr_pat_" + r.chars(base64url, 27); }},
        {"Supabase token", [](Random &r) { return "sbp_" + r.chars(hex, 40); }},
        {"Atlassian API token", [](Random &r) { return "ATATT3xFfGF0" + r.chars(base64url, 170) + "=" + r.chars("0123456789ABCDEF", 8); }},
        {"Bitbucket app password", [](Random &r) { return "ATBB" + r.chars(base62, 32); }},
        {"Mailgun key", [](Random &r) { return "key-" + r.chars(hex, 32); }},
        {"Square token", [](Random &r) { return "sq0atp-" + r.chars(base64url, 22); }},
        {"Heroku token", [](Random &r) { return "HRKU-AA" + r.chars(base64url, 58); }},
        {"Tailscale key", [](Random &r) { return "tskey-auth-k" + r.chars(base62, 17) + "-" + r.chars(base62, 33); }},
        {"Figma token", [](Random &r) { return "figd_" + r.chars(base64url, 40); }},
        {"Notion token", [](Random &r) { return r.pick({"secret_" + r.chars(base62, 43), "ntn_" + r.chars(base62, 46)}); }},
        {"RubyGems key", [](Random &r) { return "rubygems_" + r.chars(hex, 48); }},
        {"AI service keys", [](Random &r) { return r.pick({"gsk_" + r.chars(base62, 52), "r8_" + r.chars(base62, 37), "pplx-" + r.chars(base62, 48), "xai-" + r.chars(base62, 80)}); }},
        {"Dynatrace token", [](Random &r) { return "dt0c01." + r.chars(upperDigits, 24) + "." + r.chars(upperDigits, 64); }},
        {"Airtable token", [](Random &r) { return "pat" + r.chars(base62, 14) + "." + r.chars(hex, 64); }},
        {"Pulumi token", [](Random &r) { return "pul-" + r.chars(hex, 40); }},
        {"PlanetScale token", [](Random &r) { return "pscale_tkn_" + r.chars(base64url, 43); }},
        {"Buildkite token", [](Random &r) { return "bkua_" + r.chars(hex, 40); }},
        {"age secret key", [](Random &r) { return "AGE-SECRET-KEY-1" + r.chars("QPZRY9X8GF2TVDW0S3JN54KHCE6MUA7L", 58); }},
        {"Alibaba Cloud key id", [](Random &r) { return "LTAI" + r.chars(base62, 20); }},
        {"X bearer token", [](Random &r) { return "AAAAAAAAAAAAAAAAAAAAA" + r.chars(base62, 25) + "%3D" + r.chars(base62, 50); }},
        {"Firebase server key", [](Random &r) { return "AAAA" + r.chars(base64url, 7) + ":APA91b" + r.chars(base64url, 134); }},
        {"Braintree token", [](Random &r) { return "access_token$production$" + r.chars("abcdefghijklmnopqrstuvwxyz0123456789", 16) + "$" + r.chars(hex, 32); }},
    };
    return kinds;
}

// Texts that carry their own surroundings: key blocks, webhooks, named values.
const QList<Kind> &textKinds()
{
    static const QList<Kind> kinds = {
        {"RSA private key", [](Random &r) { return pem(r, r.pick({"RSA PRIVATE KEY", "PRIVATE KEY", "EC PRIVATE KEY", "ENCRYPTED PRIVATE KEY"}), 8); }},
        {"OpenSSH private key", [](Random &r) { return "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA" + r.chars(base64, 40) + "\n" + pemBody(r, 5) + "-----END OPENSSH PRIVATE KEY-----\n"; }},
        {"PGP private key", [](Random &r) { return pem(r, "PGP PRIVATE KEY BLOCK", 10, "Version: GnuPG v2\n\n"); }},
        {"PuTTY private key", [](Random &r) { return "PuTTY-User-Key-File-3: ssh-ed25519\nEncryption: none\nComment: me@host\nPublic-Lines: 2\n" + pemBody(r, 2) + "Private-Lines: 1\n" + r.chars(base64, 44) + "\nPrivate-MAC: " + r.chars(hex, 64) + "\n"; }},
        {"private key in JSON", [](Random &r) { return R"({"type": "service_account", "private_key_id": ")" + r.chars(hex, 40) + R"(", "private_key": "-----BEGIN PRIVATE KEY-----\n)" + r.chars(base64, 64) + R"(\n-----END PRIVATE KEY-----\n"})"; }},
        {"Slack webhook", [](Random &r) { return "curl -X POST -d '{\"text\":\"hi\"}' https://hooks.slack.com/services/T" + r.chars(upperDigits, 10) + "/B" + r.chars(upperDigits, 10) + "/" + r.chars(base62, 24); }},
        {"Discord webhook", [](Random &r) { return "WEBHOOK=https://discord.com/api/webhooks/1" + r.chars(digits, 18) + "/" + r.chars(base64url, 68); }},
        {"Teams webhook", [](Random &r) { return "https://contoso.webhook.office.com/webhookb2/" + r.chars(hex, 8) + "-1111-2222-3333-" + r.chars(hex, 12) + "@" + r.chars(hex, 8) + "-4444-5555-6666-" + r.chars(hex, 12) + "/IncomingWebhook/" + r.chars(hex, 32) + "/" + r.chars(hex, 8) + "-7777-8888-9999-" + r.chars(hex, 12); }},
        {"Azure storage connection string", [](Random &r) { return "DefaultEndpointsProtocol=https;AccountName=store" + r.chars(digits, 4) + ";AccountKey=" + r.chars(base64, 86) + "==;EndpointSuffix=core.windows.net"; }},
        {"Azure Service Bus connection string", [](Random &r) { return "Endpoint=sb://bus" + r.chars(digits, 3) + ".servicebus.windows.net/;SharedAccessKeyName=RootManageSharedAccessKey;SharedAccessKey=" + r.chars(base64, 43) + "="; }},
        {"AWS secret in credentials file", [](Random &r) { return "[default]\naws_access_key_id = AKIA" + r.chars(upperDigits, 16) + "\naws_secret_access_key = " + r.chars(base64, 40) + "\n"; }},
        {"AWS secret in YAML", [](Random &r) { return "aws:\n  region: eu-west-1\n  secret_access_key: " + r.chars(base64, 40) + "\n"; }},
        {"AWS secret in JSON", [](Random &r) { return R"({"AccessKeyId": "ASIA)" + r.chars(upperDigits, 16) + R"(", "SecretAccessKey": ")" + r.chars(base64, 40) + R"(", "SessionToken": "IQoJb3JpZ2luX2Vj)" + r.chars(base64, 300) + "\"}"; }},
        {"client secret in INI", [](Random &r) { return "[oauth]\nclient_id = app-" + r.chars(digits, 6) + "\nclient_secret = " + r.chars(base62, 32) + "\n"; }},
        {"API key in env file", [](Random &r) { return "APP_ENV=production\n" + r.pick({"API_KEY", "MAILCHIMP_API_KEY", "STRIPE_API_SECRET", "SERVICE_TOKEN", "ACCESS_TOKEN"}) + "=" + r.chars(hex, 32) + "-us" + r.chars(digits, 2) + "\n"; }},
        {"password in env file", [](Random &r) { return "DB_HOST=db.internal\nDB_PASSWORD=" + r.chars(printable, 10 + r.below(10)) + r.chars(digits, 2) + "\n"; }},
        {"password in YAML", [](Random &r) { return "database:\n  user: app\n  password: \"" + r.chars(printable, 12) + r.chars(digits, 1) + "\"\n"; }},
        {"token in TOML", [](Random &r) { return "[registry]\napi_token = \"" + r.chars(base62, 40) + "\"\n"; }},
        {"Django secret key", [](Random &r) { return "SECRET_KEY = 'django-insecure-" + r.chars("abcdefghijklmnopqrstuvwxyz0123456789!@#%^*(-_=+)", 50).replace(u'(', u'x').replace(u')', u'y') + "'"; }},
        {"Authorization header", [](Random &r) { return "curl -H \"Authorization: " + r.pick({"Bearer " + r.chars(base62, 40), "Basic " + base64Of(("admin:" + r.chars(base62, 12)).toLatin1())}) + "\" https://api.example.com/v1/items"; }},
        {"URL with a password", [](Random &r) { return r.pick({"postgres", "mysql", "mongodb+srv", "redis", "amqp"}) + "://app:" + r.chars(base62, 16) + "@db.internal.example.com:5432/app"; }},
    };
    return kinds;
}

const QStringList tokenSurroundings = {
    "%1",
    "export TOKEN=%1\n",
    "token: %1\n",
    "{\"credentials\": {\"value\": \"%1\"}}",
    "client = Client(\"%1\")",
    "Here it is: %1 — keep it to yourself.",
    "https://api.example.com/v2/items?limit=10&auth=%1&page=2",
    "<input type=\"hidden\" value=\"%1\">",
};

const QStringList textSurroundings = {"%1", "Found this in the repo:\n%1\nplease rotate it", "```\n%1\n```\n"};

QString hashLine(Random &r)
{
    return r.pick({"commit " + r.chars(hex, 40) + "\nAuthor: Ada <ada@example.com>\n\n    Fix the parser\n",
                   "sha256:" + r.chars(hex, 64), r.chars(hex, 32) + "  release-1.2.3.tar.gz",
                   "docker pull ghcr.io/acme/app@sha256:" + r.chars(hex, 64),
                   "Merge " + r.chars(hex, 7) + " into " + r.chars(hex, 7)});
}

QString uuid(Random &r)
{
    return r.chars(hex, 8) + "-" + r.chars(hex, 4) + "-4" + r.chars(hex, 3) + "-a" + r.chars(hex, 3) + "-" + r.chars(hex, 12);
}

// Everything a person copies that is not a credential, however much it looks like one.
const QList<Kind> &ordinaryKinds()
{
    static const QList<Kind> kinds = {
        {"hash", hashLine},
        {"UUID", [](Random &r) { return "{\"id\": \"" + uuid(r) + "\", \"requestId\": \"" + uuid(r) + "\"}"; }},
        {"lockfile integrity", [](Random &r) { return R"("node_modules/left-pad": {"version": "1.3.0", "integrity": "sha512-)" + r.chars(base64, 86) + "==\"}\n" + "  integrity sha1-" + r.chars(base64, 27) + "=\n"; }},
        {"data URI image", [](Random &r) { return "<img src=\"data:image/png;base64,iVBORw0KGgo" + r.chars(base64, 1200 + r.below(800)) + "=\">"; }},
        {"base64 lines", [](Random &r) { return pemBody(r, 6).replace(u'\n', QStringLiteral("\n")); }},
        {"public key and certificate", [](Random &r) { return pem(r, r.pick({"PUBLIC KEY", "CERTIFICATE", "CERTIFICATE REQUEST", "RSA PUBLIC KEY", "PGP PUBLIC KEY BLOCK"}), 8); }},
        {"SSH public key", [](Random &r) { return r.pick({"ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAI" + r.chars(base64, 43) + " ada@laptop", "ssh-rsa AAAAB3NzaC1yc2EAAAADAQABAAABgQ" + r.chars(base64, 500) + " ada@laptop", "github.com ecdsa-sha2-nistp256 AAAAE2VjZHNhLXNoYTItbmlzdHAyNTYAAAAIbmlzdHAyNTYAAABBB" + r.chars(base64, 100) + "="}); }},
        {"JSON Web Key", [](Random &r) { return R"({"kty": "RSA", "kid": ")" + r.chars(base62, 20) + R"(", "use": "sig", "n": ")" + r.chars(base64url, 342) + R"(", "e": "AQAB"})"; }},
        {"prose naming providers", [](Random &r) { return r.pick({
            "Create a GitHub personal access token (it starts with ghp_) and save it as GITHUB_TOKEN in the repository secrets.",
            "Stripe secret keys begin with sk_live_ or sk_test_; publishable keys begin with pk_ and are safe to embed.",
            "AWS access key ids look like AKIA followed by sixteen characters, and the secret access key is forty characters long.",
            "Slack bot tokens start with xoxb-, app-level tokens with xapp-. Never paste them into a channel.",
            "To publish, create a PyPI API token and set the username to __token__ and the password to the pypi- value.",
            "Set OPENAI_API_KEY=sk-... in your shell and ANTHROPIC_API_KEY in the same way.",
            "The Discord bot token and the Telegram bot token are both shown once, when you create the bot.",
            "Vault tokens start with hvs. and GitLab personal access tokens with glpat-, which makes them easy to scan for."}); }},
        {"placeholder", [](Random &r) { return r.pick({
            "GITHUB_TOKEN=ghp_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "AWS_ACCESS_KEY_ID=AKIAXXXXXXXXXXXXXXXX",
            "api_key: <your-api-key>", "password: ${DB_PASSWORD}", "client_secret: {{ secrets.CLIENT_SECRET }}",
            "SECRET_KEY=changeme", "token: YOUR_TOKEN_HERE", "OPENAI_API_KEY=sk-...", "password: ********",
            "aws_secret_access_key = <your secret access key>", "SLACK_WEBHOOK=https://hooks.slack.com/services/T00000000/B00000000/XXXXXXXXXXXXXXXXXXXXXXXX",
            "stripe.api_key = \"sk_test_XXXXXXXXXXXXXXXXXXXXXXXX\"", "DATABASE_URL=postgres://user:password@localhost:5432/app",
            "export HF_TOKEN=hf_your_token_goes_here_xxxxxxxxxxxx"}); }},
        {"token with a wrong checksum", [](Random &r) {
             QString token = checksummed(r, r.pick({"ghp_", "npm_"}).toLatin1());
             const int at = 4 + r.below(36);
             token[at] = token[at] == u'a' ? u'b' : u'a';
             return "token: " + token;
         }},
        {"code", [](Random &r) { return r.pick({
            "const apiKey = process.env.OPENAI_API_KEY;\nconst client = new OpenAI({ apiKey });",
            "password_hash = bcrypt.hashpw(password.encode(), bcrypt.gensalt(rounds=12))",
            "if (token == nullptr || token.isEmpty()) return;", "max_tokens: 4096\ntemperature: 0.2",
            "let secret = config.credentials.secret_key_v2;", "def get_password(self) -> str:\n    return self._password",
            "std::string access_token = fetchToken(client_id, scopes);", "passwordless: true\nsecretName: tls-cert\nkind: Secret"}); }},
        {"pagination and CSRF values", [](Random &r) { return "{\"nextPageToken\": \"" + r.chars(base64url, 40) + "\", \"csrf_token\": \"" + r.chars(base62, 40) + "\"}"; }},
        {"public identifiers", [](Random &r) { return r.pick({
            "Stripe.setPublishableKey('pk_live_" + r.chars(base62, 99) + "');",
            "Sentry.init({ dsn: \"https://" + r.chars(hex, 32) + "@o" + r.chars(digits, 6) + ".ingest.sentry.io/" + r.chars(digits, 7) + "\" });",
            "TWILIO_ACCOUNT_SID=AC" + r.chars(hex, 32), "mapboxgl.accessToken = 'pk.eyJ1Ijoi" + r.chars(base64url, 60) + "." + r.chars(base64url, 22) + "';",
            "chat_id: -100" + r.chars(digits, 10), "channel: C" + r.chars(upperDigits, 10), "user id 1" + r.chars(digits, 17)}); }},
        {"URL", [](Random &r) { return r.pick({
            "https://www.example.com/search?q=secret+keys&session=" + r.chars(hex, 32) + "&utm_source=news",
            "postgres://localhost:5432/app", "https://user@example.com/repo.git", "https://example.com:8443/api/v1/",
            "https://docs.example.com/auth#access-token", "ftp://mirror.example.org/pub/" + r.chars(hex, 16) + ".iso"}); }},
        {"prose", [](Random &r) {
             static const QStringList words = {"the", "secret", "garden", "token", "of", "appreciation", "key",
                                               "access", "every", "password", "reset", "link", "house", "AKIA"};
             QString text;
             for (int i = 0; i < 60; ++i)
                 text += r.pick(words) + (r.below(12) ? " " : ". ");
             return text;
         }},
    };
    return kinds;
}

} // namespace

QList<SecretSample> secretCorpus(int samplesPerKind, quint32 seed)
{
    Random random(seed);
    QList<SecretSample> samples;
    for (const Kind &kind : tokenKinds()) {
        for (int i = 0; i < samplesPerKind; ++i)
            samples.append({random.pick(tokenSurroundings).arg(kind.generate(random)), true, QLatin1String(kind.name), {}});
    }
    for (const Kind &kind : textKinds()) {
        for (int i = 0; i < samplesPerKind; ++i)
            samples.append({random.pick(textSurroundings).arg(kind.generate(random)), true, QLatin1String(kind.name), {}});
    }
    for (const Kind &kind : ordinaryKinds()) {
        for (int i = 0; i < samplesPerKind * 4; ++i)
            samples.append({kind.generate(random), false, QLatin1String(kind.name), {}});
    }
    return samples;
}

} // namespace tamo::bench
