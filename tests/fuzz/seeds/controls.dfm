// A few of every kind, nested, with references and tab orders.
object Form1: TForm1
  object Panel1: TPanel
    TabOrder = 1
    object Label1: TLabel
      FocusControl = Edit1
      AutoSize = False
    end
    object Edit1: TEdit
      Text = 'It''s'
      Enabled = False
      Font.Name = 'Courier New'
      ParentFont = True
    end
    object UpDown1: TUpDown
      Min = 65
      Max = 90
      Position = 70
      Wrap = True
      OnClick = UpDown1Click
      TabOrder = 0
    end
  end
  object RadioGroup1: TRadioGroup
    Items.Strings = (
      'Encrypt'
      'Decrypt')
    ItemIndex = 0
    OnClick = RadioGroup1Click
  end
  object BitBtn1: TBitBtn
    Kind = bkOK
    ModalResult = mrNone
    Default = True
    OnClick = BitBtn1Click
    TabStop = False
  end
  object StaticText1: TStaticText
    Caption = '&Key'
    FocusControl = UpDown1
  end
  object GroupBox1: TGroupBox
    Visible = False
  end
end
