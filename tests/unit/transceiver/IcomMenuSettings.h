#pragma once
// The two CI-V settings of an ICOM radio's menu that change what the controller reads back, in
// every combination: a driver must work whichever the operator chose.

struct IcomMenuSettings {
    const char* Name;
    bool EchoBack;   // "CI-V USB Echo Back": each frame repeated before the reply
    bool Transceive; // "CI-V Transceive": unsolicited frames when the dial moves
};

inline constexpr IcomMenuSettings EveryIcomMenuSetting[] = {
    {"plain", false, false},
    {"echo back", true, false},
    {"transceive", false, true},
    {"echo back and transceive", true, true},
};
