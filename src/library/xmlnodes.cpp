/*
 * Gives the XML readers their shared lookups on pugixml trees. Element names and attribute names
 * are matched without regard to ASCII case, and children are addressed by their position among
 * element children only, so text, comments and processing instructions never shift a position.
 * Whole numbers are parsed strictly, and the *OrThrow helpers turn a missing child or a bad number
 * into XmlValueError, while AttributeNumberOr0 turns either into 0.
 */
#include "library/xmlnodes.h"

#include <climits>

namespace tegulor {

namespace {

bool sameNameNoCase(const char *a, const char *b)
{
    // Both names must be null-terminated; a match needs equal lengths and equal letters apart from
    // ASCII case.
    return qstricmp(a, b) == 0;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

pugi::xml_parse_result LoadXml(pugi::xml_document &doc, const QByteArray &bytes)
{
    return doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), XmlParseOptions,
                           pugi::encoding_auto);
}

pugi::xml_node FindChild(const pugi::xml_node &node, const char *name)
{
    // Only element children are compared, and the first match in document order wins.
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && sameNameNoCase(child.name(), name))
            return child;
    return {};
}

int ChildPosition(const pugi::xml_node &child)
{
    if (!child)
        return -1;
    int position = 0;
    // Only element siblings before the child raise the count, so for text, element A, comment,
    // element B, element B is at position 1.
    for (pugi::xml_node n = child.parent().first_child(); n; n = n.next_sibling()) {
        if (n == child)
            return position;
        if (n.type() == pugi::node_element)
            ++position;
    }
    return -1;
}

pugi::xml_node FindDescendant(const pugi::xml_node &node, const char *name)
{
    // Iterative depth-first walk: a hostile file may nest deeply.
    pugi::xml_node current = node.first_child();
    while (current) {
        if (current.type() == pugi::node_element && sameNameNoCase(current.name(), name))
            return current;
        if (current.first_child()) {
            current = current.first_child();
            continue;
        }
        // Climbs until a node with a next sibling is found or the start node is reached, so the
        // walk never leaves the subtree below `node` or visits its siblings.
        while (current != node && !current.next_sibling())
            current = current.parent();
        if (current == node)
            return {};
        current = current.next_sibling();
    }
    return {};
}

std::vector<pugi::xml_node> ElementChildren(const pugi::xml_node &node)
{
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            out.push_back(child);
    return out;
}

int ElementChildCount(const pugi::xml_node &node)
{
    int n = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            ++n;
    return n;
}

pugi::xml_node ElementChildAt(const pugi::xml_node &node, int position)
{
    if (position < 0)
        return {};
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        // The count goes down only on element children: position 2 returns the third element
        // child.
        if (position-- == 0)
            return child;
    }
    return {};
}

QString NodeText(const pugi::xml_node &node)
{
    // child_value() reads the first text or CDATA child, so an element without one gives an empty
    // string.
    return QString::fromUtf8(node.child_value());
}

pugi::xml_attribute FindAttribute(const pugi::xml_node &node, const char *name)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (sameNameNoCase(a.name(), name))
            return a;
    return {};
}

// Accepts optional blanks, one optional sign, at least one digit, and optional blanks up to the
// end: "  -12 " gives -12, while "12a", "+" and "" give no value.
std::optional<int> ParseWholeNumber(const char *text)
{
    if (!text)
        return std::nullopt;
    const char *p = text;
    while (isBlank(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (*p < '0' || *p > '9')
        return std::nullopt;
    long long value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p - '0');
        // Stopping once the value passes INT_MAX + 1 keeps the long long from overflowing on long
        // digit runs, while still letting "-2147483648" through to the range check.
        if (value > static_cast<long long>(INT_MAX) + 1)
            return std::nullopt;
        ++p;
    }
    while (isBlank(*p))
        ++p;
    if (*p != '\0')
        return std::nullopt;
    if (negative)
        value = -value;
    // A positive 2147483648 fails here, since only the negative form fits in int.
    if (value > INT_MAX || value < INT_MIN)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<int> ParseWholeNumber(const QString &text)
{
    // Digits outside ASCII become several UTF-8 bytes that are not '0' to '9', so they are
    // refused.
    const QByteArray utf8 = text.toUtf8();
    return ParseWholeNumber(utf8.constData());
}

pugi::xml_node ElementChildAtOrThrow(const pugi::xml_node &node, int position)
{
    pugi::xml_node child = ElementChildAt(node, position);
    if (!child)
        throw XmlValueError("missing element");
    return child;
}

int WholeNumberAtOrThrow(const pugi::xml_node &node, int position)
{
    const auto value = ParseWholeNumber(ElementChildAtOrThrow(node, position).child_value());
    if (!value)
        throw XmlValueError("not a whole number");
    return *value;
}

QString TextAtOrThrow(const pugi::xml_node &node, int position)
{
    return NodeText(ElementChildAtOrThrow(node, position));
}

int AttributeNumberOr0(const pugi::xml_node &node, const char *name)
{
    const pugi::xml_attribute a = FindAttribute(node, name);
    if (!a)
        return 0;
    // A missing attribute and a non-numeric one both give 0, the same as an attribute that really
    // holds 0.
    return ParseWholeNumber(a.value()).value_or(0);
}

} // namespace tegulor
