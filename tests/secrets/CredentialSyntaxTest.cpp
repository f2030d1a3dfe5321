#include "secrets/SecretDetector.h"

#include <QString>
#include <gtest/gtest.h>

using namespace tamo;

namespace {

struct Copy
{
    const char *text;
    bool secret;
};

void expectJudged(const Copy &copy)
{
    EXPECT_EQ(SecretDetector::containsSecret(QString::fromUtf8(copy.text)), copy.secret) << copy.text;
}

class NamedInConfigurationSyntax : public ::testing::TestWithParam<Copy>
{
};

// A password or key under its name, in the syntaxes of PHP, mail and IRC
// clients, editors' SFTP files and .NET; the same syntaxes holding words,
// references and the samples' placeholders are no secret.
const Copy namedCopies[] = {
    {"define( 'DB_PASSWORD', 'Rq7vLm2xT9kd' );", true},
    {"define( 'SMTP_PASS', 'Rq7vLm2xT9kd' );", true},
    {"define( 'NONCE_SALT', 'g@Z;8)Kx{f+T~3u|WbqR!m0<Jy^s,4VhD&lN7e]pQ:cA*2oF=iY%E?z5rG-1XtHk_j' );", true},
    {"set imap_user = \"ada@example.com\"\nset imap_pass = \"Rq7vLm2xT9kd\"", true},
    {"{\n  \"protocol\": \"sftp\",\n  \"username\": \"deploy\",\n  \"pass\": \"Rq7vLm2xT9kd\"\n}", true},
    {"<add key=\"StripeSecretKey\" value=\"m7BbKk0Yt78rwR5axENSzbSCgQgDsIY6\" />", true},
    {"/set irc.server.libera.sasl_password \"Rq7vLm2xT9kd\"", true},
    {"/msg *sasl Set ada Rq7vLm2xT9kd", true},
    {"x-pd-integration-key: 9f2c4e1ab7d3605e8c1f2a9b4d7e0c63", true},
    {"define( 'DB_PASSWORD', 'password_here' );", false},
    {"define( 'AUTH_KEY', 'put your unique phrase here' );", false},
    {"define('DB_PASSWORD', getenv('DB_PASSWORD'));", false},
    {"define( 'DB_HOST', 'localhost:3306' );", false},
    {"set imap_pass = \"`pass show mail/imap`\"", false},
    {"bypass: Rq7vLm2xT9kd", false},
    {"--- PASS: TestGoList/GOPATH (0.03s)\n    --- PASS: TestTags/x_testtag_y (0.04s)", false},
    {"ownPass: !!ownPass,", false},
    {"enableTwoPass = _messages.BooleanField(7)", false},
    {"expected := \"(?s).*\\nPASS: check_test\\.go:[0-9]+: FixtureHelper\"", false},
    {"{\"passive\": true, \"password\": null}", false},
    {"<add key=\"ApiKey\" value=\"$(ApiKey)\" />", false},
    {"<add key=\"StorageKeyName\" value=\"m7BbKk0Yt78rwR5axENSzbSCgQgDsIY6\" />", false},
    {"/set irc.server.libera.sasl_mechanism plain", false},
    {"x-integration-key-id: 104233", false},
};

TEST_P(NamedInConfigurationSyntax, IsASecretOnlyWithAGeneratedValue)
{
    expectJudged(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Copies, NamedInConfigurationSyntax, ::testing::ValuesIn(namedCopies));

class KeyBlockBeyondPem : public ::testing::TestWithParam<Copy>
{
};

// Key blocks and hashes of other formats than PEM hold key material under
// their header; a header or the option naming the file holds none.
const Copy keyBlockCopies[] = {
    {"-----BEGIN OpenVPN Static key V1-----\ncd96d0204e427bb187ec0359d3110bc2\n496984200280d02134a6ffb21a04b8da\n"
     "-----END OpenVPN Static key V1-----",
     true},
    {"-----BEGIN OpenVPN tls-crypt-v2 client key-----\nq3Vb7Ue0pYk2Hc9RzLw4Nf8Tj1Ms6Xd5Ga0Ei7Ko3Bu2Wl9Cn4Yt6Qr8Ph1Zx==\n", true},
    {"---- BEGIN SSH2 ENCRYPTED PRIVATE KEY ----\nComment: \"rsa-key-20261208\"\n"
     "P2/56wAAA+wAAAA3aWYtbW9kbntzaWdue3JzYS1wa2NzMS1zaGExfSxlbmNyeXB0e3JzYS1wa2NzMXYyLW9hZXB9fQ==\n",
     true},
    {"Username  ada\nDomain    CORP\nPassNTLMv2  3EEE9D026553DC66274EFE197D1D028D\n", true},
    {"-----BEGIN OpenVPN Static key V1-----\n...\n-----END OpenVPN Static key V1-----", false},
    {"openvpn --genkey secret static.key\nsecret static.key 0", false},
    {"# PassNTLMv2 is printed by cntlm -H", false},
    {"PassNTLMv2  00000000000000000000000000000000", false},
};

TEST_P(KeyBlockBeyondPem, IsASecretOnlyWithKeyMaterial)
{
    expectJudged(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Copies, KeyBlockBeyondPem, ::testing::ValuesIn(keyBlockCopies));

class BasicAuthSpelling : public ::testing::TestWithParam<Copy>
{
};

// Basic auth however it is set: a server's or proxy's header directive,
// HTTPie's -a, a key as curl's user name; placeholders, references and
// the RFC's own example are none.
const Copy basicAuthCopies[] = {
    {"proxy_set_header Authorization \"Basic YWRtaW46S0RvaGNkb2VRUlNYNEVvNVdsWQ==\";", true},
    {"RequestHeader set Authorization \"Basic YWRhOnNIWE5uSU1RSXJzb29BeE1aOTN2QUs=\"", true},
    {"http-request set-header Authorization \"Basic YWRtaW46ZFFacTk0NC1GclQ3Mg==\"", true},
    {"http -a ada:Rq7vLm2xT9kd POST api.example.com/items name=x", true},
    {"curl https://acme.chargebee.com/api/v2/customers \\\n  -u test_k4Pq9RzL2xVb7Mw3Nc8Td1Hf6Jy0Gs5A:", true},
    {"Authorization: Basic <credentials>", false},
    {"proxy_set_header Authorization \"Basic $http_authorization\";", false},
    {"Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==", false},
    {"Basic Authentication sends credentials on every request.", false},
    {"http -a username:password pie.dev/basic-auth/username/password", false},
    {"curl -u $API_KEY: https://api.example.com", false},
};

TEST_P(BasicAuthSpelling, IsASecretOnlyWithRealCredentials)
{
    expectJudged(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Copies, BasicAuthSpelling, ::testing::ValuesIn(basicAuthCopies));

class UnnamedClientKey : public ::testing::TestWithParam<Copy>
{
};

// A key handed to a client's constructor or key setter is named by the
// call; a word, an address, a path or a placeholder handed there is no key.
const Copy clientCopies[] = {
    {"session = meraki.APISession(\"5e9c1a7f3b2d8e4c6a0f9b1d7e3c5a2f8b4d6e1c\")", true},
    {"const client = new postmark.ServerClient('f742fa0c-686d-443d-9702-25423a385164');", true},
    {"const client = new Client('k4Pq9RzL2xVb7Mw3Nc8Td1Hf6Jy0Gs5A');", true},
    {"client = algoliasearch.Client(\"LATENCY42Q\", \"9f2c4e1ab7d3605e8c1f2a9b4d7e0c63\")", true},
    {"mailchimp.setKey('9f2c4e1ab7d3605e8c1f2a9b4d7e0c63-us6');", true},
    {"client.setApiKey(\"k4Pq9RzL2xVb7Mw3Nc8Td1Hf6Jy0Gs5A\");", true},
    {"const client = new Client('localhost');", false},
    {"session = APISession(\"https://api.meraki.com/api/v1\")", false},
    {"const c = new Client('/var/run/docker.sock');", false},
    {"new Client('YOUR_API_KEY')", false},
    {"cache.setKey('user_settings');", false},
    {"client.setApiKey(process.env.SENDGRID_API_KEY);", false},
    {"const id = getClient('9f2c4e1ab7d3605e8c1f2a9b4d7e0c63');", false},
};

TEST_P(UnnamedClientKey, IsASecretOnlyWhenGenerated)
{
    expectJudged(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Copies, UnnamedClientKey, ::testing::ValuesIn(clientCopies));

class KeyByItsPlace : public ::testing::TestWithParam<Copy>
{
};

// Addresses, parameters and files that say they hold a key: an SAS token
// without its address, a deploy hook, an address API's Key parameter, a
// key written to config/master.key.
const Copy placeCopies[] = {
    {"sv=2022-11-02&ss=b&srt=sco&sp=rwdlac&se=2027-05-01T00:00:00Z&spr=https&sig=gD5Xj97Ihl8IalR0NJsg2TOndR5khX1JQZcBfGNLQgo%3D", true},
    {"curl -X POST -d {} https://api.netlify.com/build_hooks/b7c7bfb87b2e9962a837db81", true},
    {"https://api.vercel.com/v1/integrations/deploy/prj_k4Pq9RzL2xVb7Mw3Nc8Td1Hf6Jy0/Gs5Ab7Xk2q", true},
    {"curl https://api.render.com/deploy/srv-m6ngoa0mm0klbpiyfpg3?key=ySN3EMgKHjX", true},
    {"https://api.addressy.com/Capture/Interactive/Find/v1.10/json3.ws?Key=OR1F-4ZXY-FN7G-7RYP&Text=EC1", true},
    {"echo 74544b764ad9c9ee4d890b3e1bfdcc1c > config/master.key", true},
    {"sv=2022-11-02&ss=b&srt=sco&sp=r", false},
    {"sp=r&st=2023-12-20T14:54:52Z&spr=https&sv=2021-06-08&sr=c&sig=aBBKDWQvyuVcTPH9EBp%2FXTI9E%2F%2Fmq171%2BZU178wcwqU%3D", false},
    {"https://github.com/ada/shop/settings/hooks/412345678", false},
    {"https://docs.example.com/guides/deploy/GettingStartedGuide", false},
    {"?Key=YOUR-KEYS-HERE-PLEASE&Text=SW1A", false},
    {"echo \"config/master.key\" >> .gitignore", false},
    {"echo 74544b764ad9c9ee4d890b3e1bfdcc1c > build/checksum.txt", false},
};

TEST_P(KeyByItsPlace, IsASecretOnlyWithAGeneratedKey)
{
    expectJudged(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Copies, KeyByItsPlace, ::testing::ValuesIn(placeCopies));

} // namespace
