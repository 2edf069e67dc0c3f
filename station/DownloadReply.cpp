/*
 * Judges a downloaded body by its size alone, testing for emptiness first so that a blank reply is
 * not called cut short.
 */
#include "DownloadReply.h"

QString ShortReplyReason(const QByteArray& body, qint64 contentLength) {
    if (body.trimmed().isEmpty())
        return QStringLiteral("the reply was empty");
    if (contentLength >= 0 && body.size() < contentLength)
        return QStringLiteral("the download was cut short (%1 of the %2 bytes announced)")
            .arg(body.size())
            .arg(contentLength);
    return QString();
}
