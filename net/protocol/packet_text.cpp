/*
 * Encodes one UTF-16 code unit as one to three UTF-8 bytes at the end of the text.
 */
#include "net/protocol/packet_text.h"

void PacketText::AppendChar(char16_t value, std::string& text) {
    // A lone surrogate has no UTF-8 form, so U+FFFD (EF BF BD) is logged instead.
    if (value >= 0xD800 && value <= 0xDFFF) {
        value = u'\uFFFD';
    }
    if (value < 0x80) {
        text += static_cast<char>(value);
    } else if (value < 0x800) {
        text += static_cast<char>(0xC0 | (value >> 6));
        text += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (value >> 12));
        text += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (value & 0x3F));
    }
}
