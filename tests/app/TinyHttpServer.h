#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace tamo::testing {

// Hands out connections that speak TLS with a self-signed certificate for
// 127.0.0.1, which clients of the tests are told to accept.
class TlsTcpServer : public QTcpServer
{
public:
    static QSslCertificate certificate()
    {
        return QSslCertificate(QByteArrayLiteral(
        "-----BEGIN CERTIFICATE-----\n"
        "MIIBmzCCAUGgAwIBAgIUEUmnQUmnYV2F7YrIp45kXoYBiawwCgYIKoZIzj0EAwIw\n"
        "FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIwNzE0MTgxNVoYDzIxMjYxMTEz\n"
        "MTQxODE1WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO\n"
        "PQMBBwNCAAQmVHuraaW20sM/xBb39INNtYJmd4BT120ILwfYDwIg33LltYPHwC0I\n"
        "xO75khO0F2Czny7vdDnqjY79ZL/6wdYDo28wbTAdBgNVHQ4EFgQUs4AXWZ3OJX/D\n"
        "uDisLx+eCCx0lzMwHwYDVR0jBBgwFoAUs4AXWZ3OJX/DuDisLx+eCCx0lzMwDwYD\n"
        "VR0TAQH/BAUwAwEB/zAaBgNVHREEEzARhwR/AAABgglsb2NhbGhvc3QwCgYIKoZI\n"
        "zj0EAwIDSAAwRQIhANCB4mOURxUoNFZO4oXoxGu6mk5cySPWnrrl0XsZlQi0AiBp\n"
        "8P4F4/WHbIFpqSsL2mTWgMLKS8HYoUx7MsE2IHhqnA==\n"
        "-----END CERTIFICATE-----\n"));
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->setLocalCertificate(certificate());
        socket->setPrivateKey(QSslKey(QByteArrayLiteral(
        "-----BEGIN PRIVATE KEY-----\n"
        "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgVcW233bW05KXqofH\n"
        "GIBWvM4NGpPvlL0EPIHykzhjY/ihRANCAAQmVHuraaW20sM/xBb39INNtYJmd4BT\n"
        "120ILwfYDwIg33LltYPHwC0IxO75khO0F2Czny7vdDnqjY79ZL/6wdYD\n"
        "-----END PRIVATE KEY-----\n"),
                                      QSsl::Ec));
        addPendingConnection(socket);
        socket->startServerEncryption();
    }
};

// An HTTP/1.0 server on the loopback network for the network tests, plain
// or over TLS. Each path answers one way; every connection is closed after
// its answer.
class TinyHttpServer : public QObject
{
public:
    enum class Scheme { http, https };

    struct Route
    {
        QByteArray status = "200 OK";
        QByteArrayList headers;
        QByteArray body;
        qint64 streamedBytes = 0; // filler sent after the body, as the client reads
        bool silent = false;      // reads the request, never answers
        bool held = false;        // answers once released
    };

    explicit TinyHttpServer(Scheme scheme = Scheme::http, const QHostAddress &address = QHostAddress(QHostAddress::LocalHost),
                            quint16 port = 0)
        : m_scheme(scheme)
        , m_server(scheme == Scheme::https ? new TlsTcpServer : new QTcpServer)
    {
        m_server->setParent(this);
        connect(m_server, &QTcpServer::newConnection, this, &TinyHttpServer::accept);
        m_server->listen(address, port);
    }

    void route(const QByteArray &path, const Route &route) { m_routes.insert(path, route); }
    QUrl url(const QByteArray &path) const
    {
        return QUrl(QStringLiteral("%1://%2:%3%4")
                        .arg(m_scheme == Scheme::https ? QLatin1String("https") : QLatin1String("http"))
                        .arg(m_server->serverAddress().toString())
                        .arg(m_server->serverPort())
                        .arg(QLatin1String(path)));
    }
    quint16 port() const { return m_server->serverPort(); }
    int hits(const QByteArray &path) const { return m_hits.value(path); }
    const QByteArray &lastRequest() const { return m_lastRequest; }
    qint64 bytesSent() const { return m_bytesSent; }

    void releaseHeld()
    {
        for (const auto &[socket, route] : std::exchange(m_held, {})) {
            if (socket)
                answer(socket, route);
        }
    }

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
            connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { stream(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QObject::destroyed, this, [this, socket] { m_connections.remove(socket); });
        }
    }

    void readRequest(QTcpSocket *socket)
    {
        QByteArray &request = m_connections[socket].request;
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray path = request.split(' ').value(1);
        ++m_hits[path];
        m_lastRequest = request;
        const Route route = m_routes.value(path, Route{"404 Not Found", {"Content-Type: text/html"}, "missing"});
        if (route.held)
            m_held.append({socket, route});
        else if (!route.silent)
            answer(socket, route);
    }

    void answer(QTcpSocket *socket, const Route &route)
    {
        QByteArray head = "HTTP/1.0 " + route.status + "\r\n";
        for (const QByteArray &header : route.headers)
            head += header + "\r\n";
        send(socket, head + "\r\n" + route.body);
        m_connections[socket].unsentFiller = route.streamedBytes;
        stream(socket);
    }

    // Sends filler a chunk at a time, as fast as the client takes it, then closes.
    void stream(QTcpSocket *socket)
    {
        if (socket->bytesToWrite() > 0)
            return;
        qint64 &unsent = m_connections[socket].unsentFiller;
        if (unsent <= 0) {
            socket->disconnectFromHost();
            return;
        }
        const qint64 chunk = std::min<qint64>(unsent, 64 * 1024);
        unsent -= chunk;
        send(socket, QByteArray(chunk, ' '));
    }

    void send(QTcpSocket *socket, const QByteArray &bytes)
    {
        m_bytesSent += bytes.size();
        socket->write(bytes);
    }

    Scheme m_scheme;
    QTcpServer *m_server;
    QHash<QByteArray, Route> m_routes;
    QHash<QByteArray, int> m_hits;
    QByteArray m_lastRequest;
    struct Connection
    {
        QByteArray request;
        qint64 unsentFiller = 0;
    };
    QHash<QTcpSocket *, Connection> m_connections;
    QList<std::pair<QPointer<QTcpSocket>, Route>> m_held;
    qint64 m_bytesSent = 0;
};

} // namespace tamo::testing
