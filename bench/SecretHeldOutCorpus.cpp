#include "SecretCorpus.h"
#include "SecretCorpusRandom.h"

namespace tamo::bench {

namespace {

const char *const lowerBase32 = "abcdefghijklmnopqrstuvwxyz234567";

// A provider's key and where people keep it. Keys whose own shape tells
// them are also copied bare and in URLs; generic-looking ones only where
// the provider is named.
struct Provider
{
    const char *family;
    const char *name;
    const char *envName; // DATADOG_APP_KEY
    const char *section; // datadog, for [datadog] and datadog:
    const char *configKey;
    bool shapeTells;
    Generate key;
};

QString base62Key(Random &r, int length) { return r.chars(base62, length); }

const QList<Provider> &providers()
{
    // clang-format off
    static const QList<Provider> list = {
        // Source hosting and CI
        {"source hosting & CI", "GitHub classic token", "GITHUB_TOKEN", "github", "token", true, [](Random &r) { return checksummed(r, "ghp_"); }},
        {"source hosting & CI", "GitHub fine-grained token", "GH_TOKEN", "github", "token", true, [](Random &r) { return "github_pat_11" + r.chars(upperDigits, 20) + "_" + base62Key(r, 59); }},
        {"source hosting & CI", "GitHub OAuth client secret", "GITHUB_CLIENT_SECRET", "github", "client_secret", false, [](Random &r) { return r.chars(hex, 40); }},
        {"source hosting & CI", "GitLab personal token", "GITLAB_TOKEN", "gitlab", "private_token", true, [](Random &r) { return "glpat-" + r.chars(base64url, 20); }},
        {"source hosting & CI", "GitLab runner token", "CI_RUNNER_TOKEN", "runner", "token", true, [](Random &r) { return "glrt-" + r.chars(base64url, 20); }},
        {"source hosting & CI", "Bitbucket app password", "BITBUCKET_APP_PASSWORD", "bitbucket", "app_password", true, [](Random &r) { return "ATBB" + base62Key(r, 32); }},
        {"source hosting & CI", "Atlassian API token", "JIRA_API_TOKEN", "jira", "api_token", true, [](Random &r) { return "ATATT3xFfGF0" + r.chars(base64url, 170) + "=" + r.chars("0123456789ABCDEF", 8); }},
        {"source hosting & CI", "CircleCI token", "CIRCLECI_TOKEN", "circleci", "token", true, [](Random &r) { return "CCIPAT_" + base62Key(r, 22) + "_" + r.chars(hex, 40); }},
        {"source hosting & CI", "Buildkite token", "BUILDKITE_API_TOKEN", "buildkite", "token", true, [](Random &r) { return "bkua_" + r.chars(hex, 40); }},
        {"source hosting & CI", "SonarQube token", "SONAR_TOKEN", "sonar", "login", true, [](Random &r) { return r.pick({"squ_", "sqp_", "sqa_"}) + r.chars(hex, 40); }},
        {"source hosting & CI", "JFrog API key", "ARTIFACTORY_API_KEY", "artifactory", "apikey", true, [](Random &r) { return "AKCp" + base62Key(r, 69); }},
        {"source hosting & CI", "Octopus Deploy key", "OCTOPUS_API_KEY", "octopus", "api_key", true, [](Random &r) { return "API-" + r.chars(upperDigits, 27); }},
        {"source hosting & CI", "Harness token", "HARNESS_PLATFORM_API_KEY", "harness", "api_key", true, [](Random &r) { return "pat." + base62Key(r, 22) + "." + r.chars(hex, 24) + "." + base62Key(r, 20); }},
        {"source hosting & CI", "Travis CI token", "TRAVIS_TOKEN", "travis", "api_token", false, [](Random &r) { return r.chars(base64url, 22); }},
        {"source hosting & CI", "Codecov token", "CODECOV_TOKEN", "codecov", "token", false, versionFourUuid},
        {"source hosting & CI", "Snyk token", "SNYK_TOKEN", "snyk", "api_token", false, versionFourUuid},
        // Package registries
        {"package registries", "npm token", "NPM_TOKEN", "npm", "auth_token", true, [](Random &r) { return checksummed(r, "npm_"); }},
        {"package registries", "PyPI token", "TWINE_PASSWORD", "pypi", "password", true, [](Random &r) { return "pypi-AgEIcHlwaS5vcmc" + r.chars(base64url, 140); }},
        {"package registries", "RubyGems key", "GEM_HOST_API_KEY", "rubygems", "api_key", true, [](Random &r) { return "rubygems_" + r.chars(hex, 48); }},
        {"package registries", "NuGet key", "NUGET_API_KEY", "nuget", "api_key", true, [](Random &r) { return "oy2" + r.chars(lowerDigits, 43); }},
        {"package registries", "crates.io token", "CARGO_REGISTRY_TOKEN", "registry", "token", true, [](Random &r) { return "cio" + base62Key(r, 32); }},
        {"package registries", "Docker Hub token", "DOCKERHUB_TOKEN", "dockerhub", "password", true, [](Random &r) { return "dckr_pat_" + r.chars(base64url, 27); }},
        {"package registries", "Clojars token", "CLOJARS_PASSWORD", "clojars", "password", true, [](Random &r) { return "CLOJARS_" + r.chars(lowerDigits, 60); }},
        // Cloud
        {"cloud", "AWS access key id", "AWS_ACCESS_KEY_ID", "default", "aws_access_key_id", true, [](Random &r) { return r.pick({"AKIA", "ASIA"}) + r.chars("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567", 16); }},
        {"cloud", "AWS secret access key", "AWS_SECRET_ACCESS_KEY", "aws", "secret_access_key", false, [](Random &r) { return r.chars(base64, 40); }},
        {"cloud", "Google API key", "GOOGLE_API_KEY", "google", "api_key", true, [](Random &r) { return "AIza" + r.chars(base64url, 35); }},
        {"cloud", "Google OAuth client secret", "GOOGLE_CLIENT_SECRET", "google", "client_secret", true, [](Random &r) { return "GOCSPX-" + r.chars(base64url, 28); }},
        {"cloud", "Google refresh token", "GOOGLE_REFRESH_TOKEN", "google", "refresh_token", true, [](Random &r) { return "1//0" + r.chars(base64url, 99); }},
        {"cloud", "Azure storage account key", "AZURE_STORAGE_KEY", "azure_storage", "storage_key", false, [](Random &r) { return r.chars(base64, 86) + "=="; }},
        {"cloud", "Azure Entra client secret", "AZURE_CLIENT_SECRET", "azure", "client_secret", true, [](Random &r) { return r.chars(base62, 3) + r.chars(digits, 1) + "Q~" + r.chars(base64url, 34); }},
        {"cloud", "Azure DevOps token", "AZURE_DEVOPS_EXT_PAT", "azure_devops", "personal_access_token", false, [](Random &r) { return r.chars(lowerBase32, 52); }},
        {"cloud", "Cloudflare API token", "CLOUDFLARE_API_TOKEN", "cloudflare", "api_token", false, [](Random &r) { return r.chars(base64url, 40); }},
        {"cloud", "Cloudflare global API key", "CF_API_KEY", "cloudflare", "api_key", false, [](Random &r) { return r.chars(hex, 37); }},
        {"cloud", "Cloudflare origin CA key", "CF_ORIGIN_CA_KEY", "cloudflare", "origin_ca_key", true, [](Random &r) { return "v1.0-" + r.chars(hex, 24) + "-" + r.chars(hex, 146); }},
        {"cloud", "DigitalOcean token", "DIGITALOCEAN_TOKEN", "digitalocean", "token", true, [](Random &r) { return "dop_v1_" + r.chars(hex, 64); }},
        {"cloud", "Heroku API key", "HEROKU_API_KEY", "heroku", "api_key", false, versionFourUuid},
        {"cloud", "Alibaba Cloud key id", "ALIBABA_CLOUD_ACCESS_KEY_ID", "alibaba", "access_key_id", true, [](Random &r) { return "LTAI" + base62Key(r, 20); }},
        {"cloud", "Alibaba Cloud secret", "ALIBABA_CLOUD_ACCESS_KEY_SECRET", "alibaba", "access_key_secret", false, [](Random &r) { return base62Key(r, 30); }},
        {"cloud", "Linode token", "LINODE_TOKEN", "linode", "token", false, [](Random &r) { return r.chars(hex, 64); }},
        {"cloud", "Vultr key", "VULTR_API_KEY", "vultr", "api_key", false, [](Random &r) { return r.chars(upperDigits, 36); }},
        {"cloud", "Hetzner token", "HCLOUD_TOKEN", "hcloud", "token", false, [](Random &r) { return base62Key(r, 64); }},
        {"cloud", "Scaleway secret key", "SCW_SECRET_KEY", "scaleway", "secret_key", false, versionFourUuid},
        {"cloud", "Vault token", "VAULT_TOKEN", "vault", "token", true, [](Random &r) { return "hvs." + r.chars(base64url, 90); }},
        {"cloud", "Terraform Cloud token", "TFE_TOKEN", "terraform", "token", true, [](Random &r) { return base62Key(r, 14) + ".atlasv1." + base62Key(r, 67); }},
        {"cloud", "Doppler token", "DOPPLER_TOKEN", "doppler", "token", true, [](Random &r) { return "dp.st.prd." + base62Key(r, 43); }},
        {"cloud", "Pulumi token", "PULUMI_ACCESS_TOKEN", "pulumi", "access_token", true, [](Random &r) { return "pul-" + r.chars(hex, 40); }},
        {"cloud", "Netlify token", "NETLIFY_AUTH_TOKEN", "netlify", "auth_token", false, [](Random &r) { return r.chars(base64url, 43); }},
        {"cloud", "Vercel token", "VERCEL_TOKEN", "vercel", "token", false, [](Random &r) { return base62Key(r, 24); }},
        {"cloud", "Render key", "RENDER_API_KEY", "render", "api_key", true, [](Random &r) { return "rnd_" + base62Key(r, 32); }},
        {"cloud", "Databricks token", "DATABRICKS_TOKEN", "databricks", "token", true, [](Random &r) { return "dapi" + r.chars(hex, 32); }},
        {"cloud", "Tailscale auth key", "TS_AUTHKEY", "tailscale", "auth_key", true, [](Random &r) { return "tskey-auth-k" + base62Key(r, 17) + "-" + base62Key(r, 33); }},
        {"cloud", "Yandex Cloud key", "YC_API_KEY", "yandex", "api_key", true, [](Random &r) { return "AQVN" + r.chars(base64url, 36); }},
        {"cloud", "IBM Cloud key", "IBMCLOUD_API_KEY", "ibmcloud", "apikey", false, [](Random &r) { return r.chars(base64url, 44); }},
        {"cloud", "OpenShift token", "OPENSHIFT_TOKEN", "openshift", "token", true, [](Random &r) { return "sha256~" + r.chars(base64url, 43); }},
        // AI services
        {"AI services", "OpenAI project key", "OPENAI_API_KEY", "openai", "api_key", true, [](Random &r) { return "sk-proj-" + r.chars(base64url, 156); }},
        {"AI services", "OpenAI legacy key", "OPENAI_KEY", "openai", "key", true, [](Random &r) { return "sk-" + base62Key(r, 20) + "T3BlbkFJ" + base62Key(r, 20); }},
        {"AI services", "Anthropic key", "ANTHROPIC_API_KEY", "anthropic", "api_key", true, [](Random &r) { return "sk-ant-api03-" + r.chars(base64url, 93) + "AA"; }},
        {"AI services", "Hugging Face token", "HF_TOKEN", "huggingface", "token", true, [](Random &r) { return "hf_" + r.chars(letters, 34); }},
        {"AI services", "Groq key", "GROQ_API_KEY", "groq", "api_key", true, [](Random &r) { return "gsk_" + base62Key(r, 52); }},
        {"AI services", "Replicate token", "REPLICATE_API_TOKEN", "replicate", "api_token", true, [](Random &r) { return "r8_" + base62Key(r, 37); }},
        {"AI services", "Perplexity key", "PPLX_API_KEY", "perplexity", "api_key", true, [](Random &r) { return "pplx-" + base62Key(r, 48); }},
        {"AI services", "xAI key", "XAI_API_KEY", "xai", "api_key", true, [](Random &r) { return "xai-" + base62Key(r, 80); }},
        {"AI services", "NVIDIA key", "NVIDIA_API_KEY", "nvidia", "api_key", true, [](Random &r) { return "nvapi-" + r.chars(base64url, 64); }},
        {"AI services", "LangSmith key", "LANGSMITH_API_KEY", "langsmith", "api_key", true, [](Random &r) { return "lsv2_pt_" + r.chars(hex, 32) + "_" + r.chars(hex, 10); }},
        {"AI services", "Pinecone key", "PINECONE_API_KEY", "pinecone", "api_key", true, [](Random &r) { return "pcsk_" + base62Key(r, 6) + "_" + base62Key(r, 63); }},
        {"AI services", "DeepSeek key", "DEEPSEEK_API_KEY", "deepseek", "api_key", true, [](Random &r) { return "sk-" + r.chars(hex, 32); }},
        {"AI services", "OpenRouter key", "OPENROUTER_API_KEY", "openrouter", "api_key", true, [](Random &r) { return "sk-or-v1-" + r.chars(hex, 64); }},
        {"AI services", "ElevenLabs key", "ELEVENLABS_API_KEY", "elevenlabs", "api_key", true, [](Random &r) { return "sk_" + r.chars(hex, 48); }},
        {"AI services", "Cohere key", "COHERE_API_KEY", "cohere", "api_key", false, [](Random &r) { return base62Key(r, 40); }},
        {"AI services", "Mistral key", "MISTRAL_API_KEY", "mistral", "api_key", false, [](Random &r) { return base62Key(r, 32); }},
        // Messaging and email
        {"messaging & email", "Slack bot token", "SLACK_BOT_TOKEN", "slack", "bot_token", true, [](Random &r) { return "xoxb-" + r.chars(digits, 12) + "-" + r.chars(digits, 13) + "-" + base62Key(r, 24); }},
        {"messaging & email", "Slack signing secret", "SLACK_SIGNING_SECRET", "slack", "signing_secret", false, [](Random &r) { return r.chars(hex, 32); }},
        {"messaging & email", "Telegram bot token", "TELEGRAM_BOT_TOKEN", "telegram", "bot_token", true, [](Random &r) { return r.chars("123456789", 1) + r.chars(digits, 9) + ":AA" + r.chars(base64url, 33); }},
        {"messaging & email", "Twilio API key", "TWILIO_API_KEY", "twilio", "api_key", true, [](Random &r) { return "SK" + r.chars(hex, 32); }},
        {"messaging & email", "Twilio auth token", "TWILIO_AUTH_TOKEN", "twilio", "auth_token", false, [](Random &r) { return r.chars(hex, 32); }},
        {"messaging & email", "SendGrid key", "SENDGRID_API_KEY", "sendgrid", "api_key", true, [](Random &r) { return "SG." + r.chars(base64url, 22) + "." + r.chars(base64url, 43); }},
        {"messaging & email", "Mailgun key", "MAILGUN_API_KEY", "mailgun", "api_key", true, [](Random &r) { return "key-" + r.chars(hex, 32); }},
        {"messaging & email", "Mailchimp key", "MAILCHIMP_KEY", "mailchimp", "key", true, [](Random &r) { return r.chars(hex, 32) + "-us" + QString::number(1 + r.below(21)); }},
        {"messaging & email", "Brevo key", "BREVO_API_KEY", "brevo", "api_key", true, [](Random &r) { return "xkeysib-" + r.chars(hex, 64) + "-" + base62Key(r, 16); }},
        {"messaging & email", "Postmark token", "POSTMARK_SERVER_TOKEN", "postmark", "server_token", false, versionFourUuid},
        {"messaging & email", "Mandrill key", "MANDRILL_API_KEY", "mandrill", "api_key", true, [](Random &r) { return "md-" + base62Key(r, 22); }},
        {"messaging & email", "MessageBird key", "MESSAGEBIRD_ACCESS_KEY", "messagebird", "access_key", false, [](Random &r) { return base62Key(r, 25); }},
        {"messaging & email", "Mattermost token", "MATTERMOST_TOKEN", "mattermost", "token", false, [](Random &r) { return r.chars(lowerDigits, 26); }},
        {"messaging & email", "Facebook access token", "FB_ACCESS_TOKEN", "facebook", "access_token", true, [](Random &r) { return "EAAG" + base62Key(r, 180); }},
        {"messaging & email", "Facebook app secret", "FACEBOOK_APP_SECRET", "facebook", "app_secret", false, [](Random &r) { return r.chars(hex, 32); }},
        {"messaging & email", "Twitter API secret", "TWITTER_API_SECRET", "twitter", "consumer_secret", false, [](Random &r) { return base62Key(r, 50); }},
        // Payments and commerce
        {"payments & commerce", "Stripe secret key", "STRIPE_SECRET_KEY", "stripe", "secret_key", true, [](Random &r) { return "sk_live_51" + base62Key(r, 97); }},
        {"payments & commerce", "Stripe restricted key", "STRIPE_KEY", "stripe", "key", true, [](Random &r) { return "rk_live_51" + base62Key(r, 97); }},
        {"payments & commerce", "Stripe webhook secret", "STRIPE_WEBHOOK_SECRET", "stripe", "webhook_secret", true, [](Random &r) { return "whsec_" + base62Key(r, 32); }},
        {"payments & commerce", "Square token", "SQUARE_ACCESS_TOKEN", "square", "access_token", true, [](Random &r) { return "EAAA" + r.chars(base64url, 60); }},
        {"payments & commerce", "Braintree token", "BRAINTREE_TOKEN", "braintree", "access_token", true, [](Random &r) { return "access_token$production$" + r.chars(lowerDigits, 16) + "$" + r.chars(hex, 32); }},
        {"payments & commerce", "Shopify token", "SHOPIFY_ACCESS_TOKEN", "shopify", "access_token", true, [](Random &r) { return r.pick({"shpat_", "shpca_", "shpss_"}) + r.chars(hex, 32); }},
        {"payments & commerce", "Paystack key", "PAYSTACK_SECRET_KEY", "paystack", "secret_key", true, [](Random &r) { return "sk_live_" + r.chars(hex, 40); }},
        {"payments & commerce", "Flutterwave key", "FLW_SECRET_KEY", "flutterwave", "secret_key", true, [](Random &r) { return "FLWSECK-" + r.chars(hex, 32) + "-X"; }},
        {"payments & commerce", "Plaid access token", "PLAID_ACCESS_TOKEN", "plaid", "access_token", true, [](Random &r) { return "access-production-" + versionFourUuid(r); }},
        {"payments & commerce", "Plaid secret", "PLAID_SECRET", "plaid", "secret", false, [](Random &r) { return r.chars(hex, 30); }},
        {"payments & commerce", "Coinbase secret", "COINBASE_API_SECRET", "coinbase", "api_secret", false, [](Random &r) { return r.chars(base64url, 64); }},
        {"payments & commerce", "Duffel token", "DUFFEL_ACCESS_TOKEN", "duffel", "access_token", true, [](Random &r) { return "duffel_live_" + r.chars(base64url, 43); }},
        {"payments & commerce", "EasyPost key", "EASYPOST_API_KEY", "easypost", "api_key", true, [](Random &r) { return "EZAK" + base62Key(r, 54); }},
        {"payments & commerce", "Lob key", "LOB_API_KEY", "lob", "api_key", true, [](Random &r) { return "live_" + r.chars(hex, 35); }},
        {"payments & commerce", "Shippo token", "SHIPPO_API_TOKEN", "shippo", "api_token", true, [](Random &r) { return "shippo_live_" + r.chars(hex, 40); }},
        // Monitoring
        {"monitoring", "Datadog API key", "DD_API_KEY", "datadog", "api_key", false, [](Random &r) { return r.chars(hex, 32); }},
        {"monitoring", "Datadog application key", "DATADOG_APP_KEY", "datadog", "app_key", false, [](Random &r) { return r.chars(hex, 40); }},
        {"monitoring", "New Relic user key", "NEW_RELIC_API_KEY", "newrelic", "api_key", true, [](Random &r) { return "NRAK-" + r.chars(upperDigits, 27); }},
        {"monitoring", "New Relic license key", "NEW_RELIC_LICENSE_KEY", "newrelic", "license_key", false, [](Random &r) { return r.chars(hex, 36) + "NRAL"; }},
        {"monitoring", "Sentry token", "SENTRY_AUTH_TOKEN", "sentry", "auth_token", true, [](Random &r) { return "sntryu_" + r.chars(hex, 64); }},
        {"monitoring", "Grafana token", "GRAFANA_TOKEN", "grafana", "token", true, [](Random &r) { return "glsa_" + base62Key(r, 32) + "_" + r.chars(hex, 8); }},
        {"monitoring", "Dynatrace token", "DT_API_TOKEN", "dynatrace", "api_token", true, [](Random &r) { return "dt0c01." + r.chars(upperDigits, 24) + "." + r.chars(upperDigits, 64); }},
        {"monitoring", "PostHog personal key", "POSTHOG_PERSONAL_API_KEY", "posthog", "personal_api_key", true, [](Random &r) { return "phx_" + base62Key(r, 43); }},
        {"monitoring", "Honeycomb key", "HONEYCOMB_API_KEY", "honeycomb", "api_key", false, [](Random &r) { return base62Key(r, 22); }},
        {"monitoring", "Sumo Logic key", "SUMO_ACCESS_KEY", "sumologic", "access_key", false, [](Random &r) { return base62Key(r, 64); }},
        {"monitoring", "PagerDuty key", "PAGERDUTY_TOKEN", "pagerduty", "token", false, [](Random &r) { return "u+" + r.chars(base64url, 18); }},
        {"monitoring", "Splunk HEC token", "SPLUNK_HEC_TOKEN", "splunk", "hec_token", false, versionFourUuid},
        {"monitoring", "Rollbar token", "ROLLBAR_ACCESS_TOKEN", "rollbar", "access_token", false, [](Random &r) { return r.chars(hex, 32); }},
        // Productivity and developer tools
        {"productivity & dev tools", "Linear key", "LINEAR_API_KEY", "linear", "api_key", true, [](Random &r) { return "lin_api_" + base62Key(r, 40); }},
        {"productivity & dev tools", "Notion token", "NOTION_TOKEN", "notion", "token", true, [](Random &r) { return "ntn_" + base62Key(r, 46); }},
        {"productivity & dev tools", "Figma token", "FIGMA_TOKEN", "figma", "token", true, [](Random &r) { return "figd_" + r.chars(base64url, 40); }},
        {"productivity & dev tools", "Airtable token", "AIRTABLE_TOKEN", "airtable", "token", true, [](Random &r) { return "pat" + base62Key(r, 14) + "." + r.chars(hex, 64); }},
        {"productivity & dev tools", "Asana token", "ASANA_PAT", "asana", "access_token", false, [](Random &r) { return "2/" + r.chars(digits, 16) + "/" + r.chars(digits, 16) + ":" + r.chars(hex, 32); }},
        {"productivity & dev tools", "Postman key", "POSTMAN_API_KEY", "postman", "api_key", true, [](Random &r) { return "PMAK-" + r.chars(hex, 24) + "-" + r.chars(hex, 34); }},
        {"productivity & dev tools", "HubSpot token", "HUBSPOT_ACCESS_TOKEN", "hubspot", "access_token", true, [](Random &r) { return "pat-na1-" + versionFourUuid(r); }},
        {"productivity & dev tools", "Typeform token", "TYPEFORM_TOKEN", "typeform", "token", true, [](Random &r) { return "tfp_" + base62Key(r, 44) + "_" + base62Key(r, 14); }},
        {"productivity & dev tools", "Contentful token", "CONTENTFUL_MANAGEMENT_TOKEN", "contentful", "management_token", true, [](Random &r) { return "CFPAT-" + r.chars(base64url, 43); }},
        {"productivity & dev tools", "ClickUp token", "CLICKUP_API_TOKEN", "clickup", "api_token", true, [](Random &r) { return "pk_" + r.chars(digits, 8) + "_" + r.chars(upperDigits, 32); }},
        {"productivity & dev tools", "Trello token", "TRELLO_TOKEN", "trello", "token", false, [](Random &r) { return r.chars(hex, 64); }},
        {"productivity & dev tools", "Zendesk token", "ZENDESK_API_TOKEN", "zendesk", "api_token", false, [](Random &r) { return base62Key(r, 40); }},
        {"productivity & dev tools", "Algolia admin key", "ALGOLIA_ADMIN_KEY", "algolia", "admin_key", false, [](Random &r) { return r.chars(hex, 32); }},
        {"productivity & dev tools", "Dropbox token", "DROPBOX_ACCESS_TOKEN", "dropbox", "access_token", true, [](Random &r) { return "sl." + r.chars(base64url, 135); }},
        {"productivity & dev tools", "Mapbox secret token", "MAPBOX_SECRET_TOKEN", "mapbox", "secret_token", true, [](Random &r) { return "sk.eyJ1Ijoi" + r.chars(base64url, 70) + "." + r.chars(base64url, 22); }},
        {"productivity & dev tools", "Okta token", "OKTA_API_TOKEN", "okta", "api_token", false, [](Random &r) { return "00" + r.chars(base64url, 40); }},
        {"productivity & dev tools", "LaunchDarkly key", "LAUNCHDARKLY_ACCESS_TOKEN", "launchdarkly", "access_token", false, [](Random &r) { return "api-" + versionFourUuid(r); }},
        {"productivity & dev tools", "Prefect key", "PREFECT_API_KEY", "prefect", "api_key", true, [](Random &r) { return "pnu_" + base62Key(r, 36); }},
        {"productivity & dev tools", "ReadMe key", "README_API_KEY", "readme", "api_key", true, [](Random &r) { return "rdme_" + r.chars(lowerDigits, 70); }},
        // Databases
        {"databases", "Supabase token", "SUPABASE_ACCESS_TOKEN", "supabase", "access_token", true, [](Random &r) { return "sbp_" + r.chars(hex, 40); }},
        {"databases", "PlanetScale token", "PLANETSCALE_SERVICE_TOKEN", "planetscale", "service_token", true, [](Random &r) { return "pscale_tkn_" + r.chars(base64url, 43); }},
        {"databases", "Neon key", "NEON_API_KEY", "neon", "api_key", true, [](Random &r) { return "napi_" + r.chars(lowerDigits, 64); }},
        {"databases", "ClickHouse Cloud key", "CLICKHOUSE_KEY_SECRET", "clickhouse", "key_secret", true, [](Random &r) { return "4b1d" + base62Key(r, 38); }},
    };
    // clang-format on
    return list;
}

// Where a key is kept: {key} in a variable {env}, or under {name} in a
// {section} of a configuration file.
const QStringList bareSurroundings = {
    "{key}",
    "{key}\n",
    "https://api.example.com/v1/items?limit=20&key={key}",
};

const QStringList namedSurroundings = {
    "{env}={key}\n",
    "APP_ENV=production\nexport {env}=\"{key}\"\n",
    "{\"{section}\": {\"{name}\": \"{key}\", \"region\": \"eu\"}}",
    "{\n  \"{section}\": {\n    \"enabled\": true,\n    \"{name}\": \"{key}\"\n  }\n}\n",
    "{section}:\n  site: example.com\n  {name}: {key}\n",
    "[{section}]\nregion = \"eu\"\n{name} = \"{key}\"\n",
    "curl -s -H \"X-Api-Key: {key}\" https://api.{section}.example.com/v2/me",
    "env:\n  - name: {env}\n    value: \"{key}\"\n",
};

// Texts that are secrets whole: key blocks, URLs with passwords, webhooks, JWTs.
const QList<Kind> &secretTexts()
{
    static const QList<Kind> kinds = {
        {"private key block", [](Random &r) { return pem(r, r.pick({"RSA PRIVATE KEY", "PRIVATE KEY", "EC PRIVATE KEY", "DSA PRIVATE KEY"}), 6); }},
        {"OpenSSH private key in JSON", [](Random &r) { return R"({"ssh_key": "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA)" + r.chars(base64, 50) + R"(\n-----END OPENSSH PRIVATE KEY-----"})"; }},
        {"connection URL with a password", [](Random &r) { return r.pick({"DATABASE_URL=", "git clone ", "redis-cli -u ", ""}) + r.pick({"postgresql", "mongodb+srv", "rediss", "https", "mysql"}) + "://" + r.pick({"admin", "deploy", "svc_app"}) + ":" + r.chars(base62, 14) + r.chars(digits, 2) + "@" + r.pick({"db.internal", "cluster0.ab1cd.mongodb.net", "github.com/acme/app.git", "10.0.0.7:6379"}); }},
        {"JWT", [](Random &r) { return r.pick({"Cookie: session=", "Authorization: Bearer ", "{\"id_token\": \"", ""}) + jwt(r); }},
        {"webhook URL", [](Random &r) { return r.pick({"https://hooks.slack.com/services/T" + r.chars(upperDigits, 10) + "/B" + r.chars(upperDigits, 10) + "/" + r.chars(base62, 24), "https://discord.com/api/webhooks/1" + r.chars(digits, 18) + "/" + r.chars(base64url, 68)}); }},
    };
    return kinds;
}

QString gitLog(Random &r)
{
    QString log;
    for (int i = 0; i < 3; ++i)
        log += "commit " + r.chars(hex, 40) + "\nAuthor: Ada Lovelace <ada@example.com>\nDate:   Mon Dec 7 10:0" + QString::number(i)
            + ":00 2026 +0100\n\n    Fix the tokenizer for long keys\n\n";
    return log + "Merge: " + r.chars(hex, 7) + " " + r.chars(hex, 7) + "\nindex " + r.chars(hex, 12) + ".." + r.chars(hex, 12) + " 100644\n";
}

QString identifier(Random &r)
{
    static const QStringList words = {"Abstract", "Singleton", "Proxy", "Factory", "Bean", "Token", "Secret", "Key",
                                      "Provider", "Manager", "Handler", "Access", "Auth", "Service", "Config", "Data"};
    QString name;
    for (int i = 0; i < 4 + r.below(5); ++i)
        name += r.pick(words);
    return r.pick({"org.springframework.security." + name.toLower() + "." + name, name + "Impl", "SK_" + name.toUpper(),
                   "test_" + name.toLower() + "_returns_401", "get" + name + "ForRequest", "sk-" + name.toLower()});
}

// Everything else people copy, however much it looks like a key.
const QList<Kind> &lookAlikes()
{
    static const QList<Kind> kinds = {
        {"UUIDs in a log", [](Random &r) { return "2026-12-07T10:00:0" + QString::number(r.below(10)) + "Z INFO request_id=" + versionFourUuid(r) + " trace=" + r.chars(hex, 32) + " span=" + r.chars(hex, 16) + " user=" + versionFourUuid(r) + "\n"; }},
        {"git log", gitLog},
        {"base64 image", [](Random &r) { return r.pick({"<img src=\"data:image/png;base64,iVBORw0KGgo", ".icon { background: url(data:image/svg+xml;base64,PHN2Zy"}) + r.chars(base64, 800 + r.below(1200)) + "=\">"; }},
        {"long identifiers", [](Random &r) { return identifier(r) + " " + identifier(r) + " " + identifier(r); }},
        {"CSS", [](Random &r) { return ".sk-" + r.chars("abcdefghijklmnopqrstuvwxyz", 8) + "-container{display:flex;color:#" + r.chars(hex, 6) + ";background:#" + r.chars(hex, 6) + "}.css-" + r.chars(lowerDigits, 6) + "{margin:0 auto}\n"; }},
        {"minified JavaScript", [](Random &r) { return "!function(e,t){var n=" + r.chars(digits, 4) + ",r=\"" + r.chars(base62, 12) + "\";e.exports={key:n,id:\"" + r.chars(hex, 24) + "\",hash:\"" + r.chars(hex, 40) + "\"}}(window,document);"; }},
        {"paths", [](Random &r) { return r.pick({"/usr/lib/x86_64-linux-gnu/libQt6Core.so.6", "/home/ada/.cache/pip/wheels/" + r.chars(hex, 2) + "/" + r.chars(hex, 62), "C:\\Users\\ada\\AppData\\Local\\Temp\\" + versionFourUuid(r) + ".tmp", "node_modules/.pnpm/lodash@4.17.21/node_modules/lodash", "/var/lib/docker/overlay2/" + r.chars(hex, 64) + "/merged"}); }},
        {"checksums and digests", [](Random &r) { return r.pick({"sha256:" + r.chars(hex, 64), r.chars(hex, 64) + "  app-2.4.1-linux-x86_64.tar.gz", "golang.org/x/text v0.14.0 h1:" + r.chars(base64, 43) + "=", "--hash=sha256:" + r.chars(hex, 64), "\"integrity\": \"sha512-" + r.chars(base64, 86) + "==\""}); }},
        {"provider settings that are no key", [](Random &r) { return r.pick({"[datadog]\nsite = datadoghq.eu\ncommit = " + r.chars(hex, 40) + "\n", "DATADOG_SITE=datadoghq.com\nDD_ENV=prod\nDD_VERSION=" + r.chars(hex, 40) + "\n", "heroku:\n  app_id: " + versionFourUuid(r) + "\n", "{\"cloudflare\": {\"zone_id\": \"" + r.chars(hex, 32) + "\", \"account_id\": \"" + r.chars(hex, 32) + "\"}}", "[twilio]\naccount_sid = AC" + r.chars(hex, 32) + "\n", "algolia:\n  app_id: " + r.chars(upperDigits, 10) + "\n  search_only_key_hash: " + r.chars(hex, 32) + "\n"}); }},
        {"public keys and ids", [](Random &r) { return r.pick({"pk_live_51" + r.chars(base62, 97), "phc_" + r.chars(base62, 43), "NEXT_PUBLIC_SUPABASE_URL=https://" + r.chars(lowerDigits, 20) + ".supabase.co", "ga('create', 'UA-" + r.chars(digits, 8) + "-1');", "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAI" + r.chars(base64, 43) + " ada@host", "arn:aws:iam::" + r.chars(digits, 12) + ":role/deploy"}); }},
        {"Azure resource ids", [](Random &r) { return "/subscriptions/" + versionFourUuid(r) + "/resourceGroups/rg-app/providers/Microsoft.Storage/storageAccounts/st" + r.chars(lowerDigits, 10); }},
        {"prose about keys", [](Random &r) { return r.pick({"Rotate the Datadog application key every 90 days; the API key can stay.", "Azure storage account keys are 88 characters of base64 ending in ==.", "Cloudflare origin CA keys start with v1.0- and are shown once.", "Set DD_APP_KEY in your shell before running the exporter."}) + " See ticket " + r.chars(upperDigits, 6) + "."; }},
        {"hex colours and numbers", [](Random &r) { QString t; for (int i = 0; i < 20; ++i) t += "#" + r.chars(hex, 6) + " " + r.chars(digits, 12) + " "; return t; }},
    };
    return kinds;
}

} // namespace

QList<SecretSample> heldOutSecretCorpus(int samplesPerProvider, int samplesPerLookAlike, quint32 seed)
{
    Random random(seed);
    QList<SecretSample> samples;
    for (const Provider &provider : providers()) {
        for (int i = 0; i < samplesPerProvider; ++i) {
            const bool bare = provider.shapeTells && random.below(4) == 0;
            const QString text = random.pick(bare ? bareSurroundings : namedSurroundings)
                                     .replace("{env}", QLatin1String(provider.envName))
                                     .replace("{section}", QLatin1String(provider.section))
                                     .replace("{name}", QLatin1String(provider.configKey))
                                     .replace("{key}", provider.key(random));
            samples.append({text, true, QLatin1String(provider.name), QLatin1String(provider.family)});
        }
    }
    for (const Kind &kind : secretTexts()) {
        for (int i = 0; i < samplesPerProvider; ++i)
            samples.append({kind.generate(random), true, QLatin1String(kind.name), QStringLiteral("keys, tokens & URLs")});
    }
    for (const Kind &kind : lookAlikes()) {
        for (int i = 0; i < samplesPerLookAlike; ++i)
            samples.append({kind.generate(random), false, QLatin1String(kind.name), {}});
    }
    return samples;
}

} // namespace tamo::bench
