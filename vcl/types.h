#pragma once

#include <cstdint>
#include <functional>

// Basic types shared by every component: events, colours, enumerations.

namespace vcl {

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// The arrow of an up-down: btNext is the up arrow, btPrev the down arrow.
enum TUDBtnType { btNext, btPrev };
using TUDClickEvent = std::function<void(TObject* Sender, TUDBtnType Button)>;

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrRetry = 4;

// The stock kinds of a bit button that this library draws and labels.
enum TBitBtnKind { bkCustom, bkOK, bkRetry, bkClose };

// Colours: 0x00BBGGRR for plain colours, 0xFF0000nn for system colour nn.
using TColor = std::int32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clWindowText = static_cast<TColor>(0xFF000008);
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);
inline constexpr TColor clWindow = static_cast<TColor>(0xFF000005);
inline constexpr TColor clDefault = 0x20000000;

inline bool IsSystemColor(TColor c) { return (static_cast<std::uint32_t>(c) & 0xFF000000u) == 0xFF000000u; }

using TFontCharset = std::uint8_t;
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = unsigned;  // bit set of TFontStyle
inline constexpr TFontStyles FontStyleBit(TFontStyle s) { return 1u << s; }

// Keys, as the virtual key codes of the window system the layouts come
// from; letters are their capital's code.
using TKey = std::uint16_t;
inline constexpr TKey vkTab = 9;
inline constexpr TKey vkReturn = 13;
inline constexpr TKey vkEscape = 27;
inline constexpr TKey vkSpace = 32;
inline constexpr TKey vkEnd = 35;
inline constexpr TKey vkHome = 36;
inline constexpr TKey vkUp = 38;
inline constexpr TKey vkDown = 40;

// Modifier keys held with a key: a bit set.
using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssAlt = 2;
inline constexpr TShiftState ssCtrl = 4;

// How a program was asked to show its first window.
enum class TShowState { Normal, Maximized, MinimizedInactive };

}  // namespace vcl
