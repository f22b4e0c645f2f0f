object Form1: TForm1
  Left = 327
  Top = 172
  Width = 465
  Height = 403
  Caption = 'C'#196'SAR-Chiffrierung'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object Panel1: TPanel
    Left = 8
    Top = 8
    Width = 433
    Height = 345
    TabOrder = 0
    object GroupBox1: TGroupBox
      Left = 16
      Top = 40
      Width = 249
      Height = 129
      Caption = 'Eingabeseite'
      TabOrder = 0
      object Label1: TLabel
        Left = 24
        Top = 24
        Width = 40
        Height = 13
        Caption = 'Plaintext'
        FocusControl = Edit1
      end
      object StaticText1: TStaticText
        Left = 24
        Top = 88
        Width = 22
        Height = 17
        Caption = 'Key'
        FocusControl = Edit2
        TabOrder = 0
      end
      object Edit1: TEdit
        Left = 80
        Top = 16
        Width = 25
        Height = 26
        Enabled = False
        Font.Charset = ANSI_CHARSET
        Font.Color = clWindowText
        Font.Height = -16
        Font.Name = 'Courier New'
        Font.Style = [fsBold]
        ParentFont = False
        TabOrder = 1
        Text = 'A'
      end
      object UpDown1: TUpDown
        Left = 104
        Top = 16
        Width = 17
        Height = 25
        Min = 65
        Max = 90
        Position = 65
        TabOrder = 2
        Wrap = False
        OnClick = UpDown1Click
      end
      object UpDown2: TUpDown
        Left = 104
        Top = 72
        Width = 17
        Height = 25
        Min = 65
        Max = 90
        Position = 67
        TabOrder = 3
        Wrap = False
        OnClick = UpDown2Click
      end
      object Edit2: TEdit
        Left = 80
        Top = 71
        Width = 25
        Height = 26
        Enabled = False
        Font.Charset = ANSI_CHARSET
        Font.Color = clWindowText
        Font.Height = -16
        Font.Name = 'Courier New'
        Font.Style = [fsBold]
        ParentFont = False
        TabOrder = 4
        Text = 'C'
      end
      object Edit4: TEdit
        Left = 176
        Top = 71
        Width = 25
        Height = 26
        Enabled = False
        Font.Charset = ANSI_CHARSET
        Font.Color = clWindowText
        Font.Height = -16
        Font.Name = 'Courier New'
        Font.Style = [fsBold]
        ParentFont = False
        TabOrder = 5
        Text = '2'
      end
      object StaticText2: TStaticText
        Left = 144
        Top = 40
        Width = 90
        Height = 17
        Caption = 'A verschoben um:'
        FocusControl = Edit4
        TabOrder = 6
      end
    end
    object GroupBox2: TGroupBox
      Left = 280
      Top = 40
      Width = 129
      Height = 129
      Caption = 'Ausgabeseite'
      TabOrder = 1
      object Label2: TLabel
        Left = 48
        Top = 40
        Width = 47
        Height = 13
        Caption = 'Ciphertext'
        FocusControl = Edit3
      end
      object Edit3: TEdit
        Left = 56
        Top = 71
        Width = 25
        Height = 26
        Enabled = False
        Font.Charset = ANSI_CHARSET
        Font.Color = clWindowText
        Font.Height = -16
        Font.Name = 'Courier New'
        Font.Style = [fsBold]
        ParentFont = False
        TabOrder = 0
        Text = 'C'
      end
    end
    object GroupBox3: TGroupBox
      Left = 16
      Top = 184
      Width = 401
      Height = 153
      Caption = 'Programmsteuerung'
      TabOrder = 2
      object RadioGroup1: TRadioGroup
        Left = 16
        Top = 32
        Width = 121
        Height = 89
        Caption = 'Chiffrierrichtung'
        ItemIndex = 0
        Items.Strings = (
          'Encrypt'
          'Decrypt')
        TabOrder = 0
        OnClick = RadioGroup1Click
      end
      object BitBtn1: TBitBtn
        Left = 224
        Top = 32
        Width = 145
        Height = 25
        TabOrder = 1
        OnClick = BitBtn1Click
        Kind = bkOK
      end
      object BitBtn2: TBitBtn
        Left = 224
        Top = 64
        Width = 145
        Height = 25
        TabOrder = 2
        OnClick = BitBtn2Click
        Kind = bkRetry
      end
      object BitBtn3: TBitBtn
        Left = 224
        Top = 96
        Width = 145
        Height = 25
        TabOrder = 3
        Kind = bkClose
      end
    end
    object StaticText3: TStaticText
      Left = 40
      Top = 16
      Width = 65
      Height = 17
      Caption = 'Arbeitsstand:'
      FocusControl = StaticText4
      TabOrder = 3
    end
    object StaticText4: TStaticText
      Left = 112
      Top = 16
      Width = 52
      Height = 17
      Caption = '19.3.2021'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clGreen
      Font.Height = -11
      Font.Name = 'MS Sans Serif'
      Font.Style = []
      ParentFont = False
      TabOrder = 4
    end
  end
end
