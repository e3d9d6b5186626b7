/*
 * Gives each message kind its English name for text output; any other value yields an empty text.
 */
#include "core/dialogs.h"

namespace tegulor {

const char *MessageKindName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information:
        return "Information";
    case MessageKind::Warning:
        return "Warning";
    case MessageKind::Error:
        return "Error";
    }
    return "";
}

} // namespace tegulor
