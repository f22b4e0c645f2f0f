/*
 * Declares the cipher window: public pointers to its twenty controls, its five event handlers, and
 * the overrides that give its class name and its handlers and controls by name.
 */
#pragma once

#include <string>
#include <vector>

#include "vcl/bit_btn.h"
#include "vcl/edit.h"
#include "vcl/form.h"
#include "vcl/group_box.h"
#include "vcl/label.h"
#include "vcl/panel.h"
#include "vcl/radio_group.h"
#include "vcl/static_text.h"
#include "vcl/up_down.h"

// The cipher window. Its controls hold all of its state; the handlers only
// keep the displays in step and compute the result on OK.
class TForm1 : public vcl::TForm {
 public:
  // Each pointer is listed under its own name in Fields(), so a new control needs an entry there
  // as well.
  vcl::TPanel* Panel1 = nullptr;
  vcl::TGroupBox* GroupBox1 = nullptr;
  vcl::TGroupBox* GroupBox2 = nullptr;
  vcl::TGroupBox* GroupBox3 = nullptr;
  vcl::TRadioGroup* RadioGroup1 = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TLabel* Label2 = nullptr;
  vcl::TBitBtn* BitBtn1 = nullptr;
  vcl::TBitBtn* BitBtn2 = nullptr;
  vcl::TBitBtn* BitBtn3 = nullptr;
  vcl::TStaticText* StaticText1 = nullptr;
  vcl::TEdit* Edit1 = nullptr;
  vcl::TUpDown* UpDown1 = nullptr;
  vcl::TEdit* Edit2 = nullptr;
  vcl::TUpDown* UpDown2 = nullptr;
  vcl::TEdit* Edit3 = nullptr;
  vcl::TEdit* Edit4 = nullptr;
  vcl::TStaticText* StaticText2 = nullptr;
  vcl::TStaticText* StaticText3 = nullptr;
  vcl::TStaticText* StaticText4 = nullptr;

  // Each handler is entered under its own name in Methods().
  void UpDown1Click(vcl::TObject* Sender, vcl::TUDBtnType Button);
  void UpDown2Click(vcl::TObject* Sender, vcl::TUDBtnType Button);
  void RadioGroup1Click(vcl::TObject* Sender);
  void BitBtn1Click(vcl::TObject* Sender);
  void BitBtn2Click(vcl::TObject* Sender);

  explicit TForm1(vcl::TComponent* Owner);

  std::string ClassName() const override { return "TForm1"; }
  std::vector<vcl::TMethodEntry> Methods() override;
  std::vector<vcl::TFieldEntry> Fields() override;
};

// Defined as null in caesar.cpp.
extern TForm1* Form1;
