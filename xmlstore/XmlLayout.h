#pragma once
// The layout of elements the stores add: one element a line, one tab per nesting level (the
// root element's children by one), single line feeds. The white space lives in the tree as
// text nodes, so the document is serialised as it stands and a loaded file keeps its own.

#include <libxml/tree.h>

#include <QByteArray>
#include <QList>

// A text node of blanks, tabs and line breaks only: layout, not content.
bool IsLayoutWhitespace(const xmlNode* node);

// Appends a new element named `name` to `parent` on a line of its own. When it is the
// parent's first child, the parent's closing tag moves to a line of its own too.
xmlNodePtr AppendLaidOutElement(xmlNodePtr parent, const QByteArray& name);

// Nesting level of an element: 0 for the root element, 1 for its children.
int NestingLevel(const xmlNode* element);

// Unlinks `element` and the indentation in front of it from the tree and returns the nodes
// unlinked; they are not freed, so handles to them stay valid.
QList<xmlNodePtr> UnlinkLaidOutElement(xmlNodePtr element);
