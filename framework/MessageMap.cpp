// The look-up of message maps.
#include "framework/MessageMap.h"

namespace {

bool Matches(const MessageMapEntry& entry, unsigned message, platform::WParam wParam) {
    if (entry.message != message) return false;
    if (message != framework::msg::Command) return true;
    return entry.notifyCode == framework::NotifyCode(wParam) &&
           framework::CommandId(wParam) == entry.controlId;
}

}  // namespace

const MessageMapEntry* FindEntry(const MessageMap& map, unsigned message, platform::WParam wParam) {
    for (const MessageMapEntry& entry : map)
        if (Matches(entry, message, wParam)) return &entry;
    return nullptr;
}
