object Form1: TForm1
  Left = -8
  Width = $1D1
  Caption = 'C'#196'SAR-'+
    'Chiffrierung'#8364
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Style = [fsBold, fsItalic]
  PixelsPerInch = 96
end
