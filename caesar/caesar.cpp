/*
 * Runs the cipher window: the constructor reads the layout resource "TFORM1", and Methods() and
 * Fields() give the handlers and control pointers under the names the layout uses. The arrow
 * handlers copy each up-down position into its display box as a one-character string, and the
 * key's also as its distance from "A". OK disables itself and writes the shifted letter, Retry
 * enables it again, and the radio group only swaps the two captions.
 */
#include "caesar/caesar.h"

#include "caesar/letter_shift.h"
#include "vcl/form_reader.h"

using namespace vcl;

TForm1* Form1 = nullptr;

namespace {

// A one-character string of a character code; only its low 8 bits count.
std::string CharString(int code) { return std::string(1, static_cast<char>(static_cast<std::uint8_t>(code))); }

}  // namespace

// The control pointers stay null until this read, and every handler dereferences them.
TForm1::TForm1(TComponent* Owner) : TForm(Owner) { ReadFormResource(*this, "TFORM1"); }

void TForm1::UpDown1Click(TObject*, TUDBtnType) { Edit1->SetText(CharString(UpDown1->Position())); }

void TForm1::UpDown2Click(TObject*, TUDBtnType) {
  Edit2->SetText(CharString(UpDown2->Position()));
  // Position 67 shows "C" in Edit2 and "2" here.
  Edit4->SetText(std::to_string(KeyShift(static_cast<std::uint8_t>(UpDown2->Position()))));
}

void TForm1::RadioGroup1Click(TObject*) {
  if (RadioGroup1->ItemIndex() == 0) {
    Label1->SetCaption("Plaintext");
    Label2->SetCaption("Ciphertext");
  } else {
    Label1->SetCaption("Ciphertext");
    Label2->SetCaption("Plaintext");
  }
}

void TForm1::BitBtn1Click(TObject*) {
  // Disabled first, so further presses do nothing until BitBtn2Click enables it again.
  BitBtn1->SetEnabled(false);
  // OK reads the letters back from the display boxes, not from the up-down positions, so the arrow
  // handlers must keep the two in step.
  const auto letter = static_cast<std::uint8_t>(Edit1->Text()[0]);
  const auto key = static_cast<std::uint8_t>(Edit2->Text()[0]);
  const TCipherDirection direction = DirectionFromIndex(RadioGroup1->ItemIndex());
  Edit3->SetText(CharString(ShiftLetter(letter, key, direction)));
}

void TForm1::BitBtn2Click(TObject*) { BitBtn1->SetEnabled(true); }

// Each lambda captures this, so the entries are usable only while this form lives.
std::vector<TMethodEntry> TForm1::Methods() {
  return {
      {"UpDown1Click", TUDClickEvent([this](TObject* s, TUDBtnType b) { UpDown1Click(s, b); })},
      {"UpDown2Click", TUDClickEvent([this](TObject* s, TUDBtnType b) { UpDown2Click(s, b); })},
      {"RadioGroup1Click", TNotifyEvent([this](TObject* s) { RadioGroup1Click(s); })},
      {"BitBtn1Click", TNotifyEvent([this](TObject* s) { BitBtn1Click(s); })},
      {"BitBtn2Click", TNotifyEvent([this](TObject* s) { BitBtn2Click(s); })},
  };
}

std::vector<TFieldEntry> TForm1::Fields() {
  return {Field("Panel1", Panel1),
          Field("GroupBox1", GroupBox1),
          Field("GroupBox2", GroupBox2),
          Field("GroupBox3", GroupBox3),
          Field("RadioGroup1", RadioGroup1),
          Field("Label1", Label1),
          Field("Label2", Label2),
          Field("BitBtn1", BitBtn1),
          Field("BitBtn2", BitBtn2),
          Field("BitBtn3", BitBtn3),
          Field("StaticText1", StaticText1),
          Field("Edit1", Edit1),
          Field("UpDown1", UpDown1),
          Field("Edit2", Edit2),
          Field("UpDown2", UpDown2),
          Field("Edit3", Edit3),
          Field("Edit4", Edit4),
          Field("StaticText2", StaticText2),
          Field("StaticText3", StaticText3),
          Field("StaticText4", StaticText4)};
}
