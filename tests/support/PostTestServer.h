#pragma once
// An HTTP/1.1 server on 127.0.0.1 in the test's own thread that reads POST requests whole
// (head and Content-Length body) and answers each with the answer set last, or not at all.

#include <QByteArray>
#include <QList>
#include <QTcpServer>

class PostTestServer : public QTcpServer {
public:
    struct Request {
        QByteArray Path;
        QByteArray Head;
        QByteArray Body;
    };

    PostTestServer();

    void Answer(int status, const QByteArray& contentType, const QByteArray& body) {
        FStatus = status;
        FContentType = contentType;
        FBody = body;
        FSilent = false;
    }
    void Silent() { FSilent = true; }

    // "http://127.0.0.1:PORT".
    QString Base() const;
    const QList<Request>& Requests() const { return FRequests; }

private:
    QList<Request> FRequests;
    int FStatus = 200;
    QByteArray FContentType = "application/json";
    QByteArray FBody = "{\"status\":\"success\"}";
    bool FSilent = false;
};
