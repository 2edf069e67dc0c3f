#pragma once
// What any downloaded file must be before its content is looked at.

#include <QByteArray>
#include <QString>

// Why `body` cannot be the whole file asked for: empty (white space alone), or shorter than the
// `contentLength` the server announced (below 0: none announced). Empty when neither.
QString ShortReplyReason(const QByteArray& body, qint64 contentLength);
