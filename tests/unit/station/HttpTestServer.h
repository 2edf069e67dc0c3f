#pragma once
// An HTTP/1.1 server on 127.0.0.1 in the test's own thread, answering each path as told: a
// file, an error status, a redirect, a body shorter than its Content-Length (then the
// connection closes), or no answer at all. It serves while the test's event loop runs (a
// download waiting in its own loop, or WaitFor).

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

class HttpTestServer : public QTcpServer {
public:
    struct Answer {
        int Status = 200;
        QByteArray Reason = "OK";
        QByteArray ContentType = "text/plain";
        QByteArray Body;
        QList<QPair<QByteArray, QByteArray>> Headers; // more header lines
        // Announce this many more bytes than the body holds, then close.
        int MissingBytes = 0;
        bool Silent = false; // read the request and never answer
    };

    HttpTestServer();

    void Serve(const QByteArray& path, const Answer& answer) { FAnswers[path] = answer; }
    static Answer Reply(int status, const QByteArray& reason, const QByteArray& contentType,
                        const QByteArray& body) {
        Answer answer;
        answer.Status = status;
        answer.Reason = reason;
        answer.ContentType = contentType;
        answer.Body = body;
        return answer;
    }
    static Answer File(const QByteArray& body) { return Reply(200, "OK", "text/plain", body); }

    // "http://127.0.0.1:PORT/PATH".
    QString Url(const QByteArray& path) const;
    // The paths asked for, in order.
    const QList<QByteArray>& Requests() const { return FRequests; }

private:
    void Respond(QTcpSocket* socket, const QByteArray& path);

    QHash<QByteArray, HttpTestServer::Answer> FAnswers;
    QList<QByteArray> FRequests;
};
