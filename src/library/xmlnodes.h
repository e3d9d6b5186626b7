#pragma once
// Reading helpers for the XML files of the program (colour tables, projects):
// elements are found by name without regard to case, the values of colour and
// entry elements are read by position among the element children, and whole
// numbers are strict (no trailing text, 32 bits).
//
// The *OrThrow helpers throw XmlValueError; the table reader catches it at its
// boundary. Only element nodes count as children: text between elements,
// comments and processing instructions never take a position.
#include <QByteArray>
#include <QString>
#include <optional>
#include <pugixml.hpp>
#include <stdexcept>
#include <vector>

namespace tegulor {

// A child that is not there, or a value that is not what the format needs.
class XmlValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parse options shared by every reader and by the formatted save: a text
// child made only of blanks is kept when it is the element's only child
// (a name of one blank survives a round trip); line ends become "\n".
inline constexpr unsigned XmlParseOptions =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

// Loads `bytes` into `doc` (encoding detected, UTF-8 by default).
pugi::xml_parse_result LoadXml(pugi::xml_document &doc, const QByteArray &bytes);

// First element child of `node` whose name equals `name` without regard to
// (ASCII) case; a null node when there is none.
pugi::xml_node FindChild(const pugi::xml_node &node, const char *name);
// Position of `child` among the element children of its parent (-1 for null).
int ChildPosition(const pugi::xml_node &child);
// First element anywhere below `node`, depth first in document order, whose
// name equals `name` without regard to case.
pugi::xml_node FindDescendant(const pugi::xml_node &node, const char *name);

// The element children of `node`, in document order.
std::vector<pugi::xml_node> ElementChildren(const pugi::xml_node &node);
int ElementChildCount(const pugi::xml_node &node);
// The element child at `position` (from 0); a null node when there are fewer.
pugi::xml_node ElementChildAt(const pugi::xml_node &node, int position);

// The text of an element (its first text child), as Unicode.
QString NodeText(const pugi::xml_node &node);
// An attribute by name without regard to case.
pugi::xml_attribute FindAttribute(const pugi::xml_node &node, const char *name);

// A whole number: optional blanks, an optional sign, decimal digits that fit
// 32 bits, optional blanks. Nothing else.
std::optional<int> ParseWholeNumber(const char *text);
std::optional<int> ParseWholeNumber(const QString &text);

// The element child at `position`; throws XmlValueError when it is missing.
pugi::xml_node ElementChildAtOrThrow(const pugi::xml_node &node, int position);
// The whole number in the text of the element child at `position`; throws
// XmlValueError when the child is missing or its text is not a whole number.
int WholeNumberAtOrThrow(const pugi::xml_node &node, int position);
// The text of the element child at `position`; throws when it is missing.
QString TextAtOrThrow(const pugi::xml_node &node, int position);
// An attribute read as a whole number; 0 when missing or not a number.
int AttributeNumberOr0(const pugi::xml_node &node, const char *name);

} // namespace tegulor
