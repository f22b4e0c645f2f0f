object Form1: TForm1
  object Edit1: TEdit
    Left 80
  end
