#!/usr/bin/python3
"""The window worked and read as a screen reader does, through AT-SPI alone:
the arrow pairs stepped by their Increase and Decrease actions and set by
value (out of range refused, and told), "Decrypt" picked by its Toggle
action, OK pressed by its Press action, the letters read back; the roles
and names of the window, the panel and the arrows; the captions'
relations; and the new result announced when OK computes it.

usage: xsession.py run -- atspi_actions.py PATH_TO_CAESAR
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
from window_run import WindowRun  # noqa: E402

FRAME = "frame:CÄSAR-Chiffrierung"
UPDOWN1, UPDOWN2 = "spin button:Plaintext", "spin button:Key"
EDIT1, EDIT1_D, EDIT2 = "Eingabeseite/text:Plaintext", "Eingabeseite/text:Ciphertext", "Eingabeseite/text:Key"
EDIT4 = "Eingabeseite/text:A verschoben um:"
EDIT3, EDIT3_D = "Ausgabeseite/text:Ciphertext", "Ausgabeseite/text:Plaintext"
LABEL1, LABEL1_D = "Eingabeseite/label:Plaintext", "Eingabeseite/label:Ciphertext"
DECRYPT, ENCRYPT, OK = "radio button:Decrypt", "radio button:Encrypt", "push button:OK"


def drive(run, start):
    checks, expect, act = run.checks, start.expect, start.act
    # --- roles and names ---------------------------------------------------
    expect("the window reads as a frame, named by its title", FRAME, "showing", "yes")
    expect("the unnamed panel reads as a panel", FRAME + "/panel:", "showing", "yes")
    for arrows in (UPDOWN1, UPDOWN2):
        expect("the arrows of '%s' are named" % arrows,
               arrows + "/push button:Nach oben", "showing", "yes", arrows + "/push button:Nach unten", "showing", "yes")

    # --- relations: each listed once ----------------------------------------
    _, rels = start.ask("relations", "label:Arbeitsstand:")
    checks.check("'Arbeitsstand:' labels the date", rels == "label-for label:19.3.2021", "got: " + rels.replace("\n", "; "))
    _, rels = start.ask("relations", "label:19.3.2021")
    checks.check("the date is labelled by 'Arbeitsstand:'", rels == "labelled-by label:Arbeitsstand:",
                 "got: " + rels.replace("\n", "; "))
    for path in (FRAME + "/panel:", "panel:Eingabeseite", "panel:Ausgabeseite", "panel:Programmsteuerung",
                 LABEL1, EDIT1, UPDOWN1, EDIT3, OK):
        passed, rels = start.ask("relations", path)
        lines = rels.splitlines()
        twice = sorted({line for line in lines if lines.count(line) > 1})
        checks.check("'%s' lists each relation once" % path, passed and not twice,
                     ("twice: " + "; ".join(twice)) if twice else (None if passed else rels))

    # --- the arrow pairs by their actions and values -----------------------
    expect("start: A and C, the arrows read as their letters",
           UPDOWN1, "value", "65", UPDOWN1, "text", "A", UPDOWN2, "value", "67", UPDOWN2, "text", "C")
    act("Increase on UpDown1", "do", UPDOWN1, "Increase")
    expect("one Increase steps Edit1 to B, one step", EDIT1, "text", "B", UPDOWN1, "value", "66", UPDOWN1, "text", "B")
    act("Decrease on UpDown1", "do", UPDOWN1, "Decrease")
    expect("Decrease steps back to A", EDIT1, "text", "A", UPDOWN1, "value", "65")
    act("Decrease at A", "do", UPDOWN1, "Decrease")
    act("and Increase", "do", UPDOWN1, "Increase")
    expect("Decrease at A changes nothing: the next Increase shows B", EDIT1, "text", "B", UPDOWN1, "value", "66")

    act("set UpDown2 to 70", "set", UPDOWN2, "70")
    expect("a value set takes the key to F, shift 5", EDIT2, "text", "F", UPDOWN2, "value", "70", EDIT4, "text", "5")
    passed, told = start.ask("event", "object:property-change:accessible-value", UPDOWN2, "then", "set", UPDOWN2, "100")
    if passed:
        checks.check("a value out of range is told as the unchanged value", told == "70", "told: " + told)
    else:
        checks.fail("a value out of range is told: " + told)
    act("and then Increase on UpDown2", "do", UPDOWN2, "Increase")
    expect("100 was refused: the key went on from F to G", EDIT2, "text", "G", UPDOWN2, "value", "71", EDIT4, "text", "6")
    act("set UpDown1 to 65", "set", UPDOWN1, "65")
    act("set UpDown2 to 67", "set", UPDOWN2, "67")
    expect("A and key C again", EDIT1, "text", "A", EDIT2, "text", "C", EDIT4, "text", "2")

    # --- the direction and OK by their actions -----------------------------
    act("Toggle on Decrypt", "do", DECRYPT, "Toggle")
    expect("Decrypt picked through AT-SPI swaps the captions",
           DECRYPT, "checked", "yes", ENCRYPT, "checked", "no", LABEL1_D, "name", "Ciphertext", EDIT1_D, "text", "A")
    # The result box never has the focus: the window announces the result as
    # a notification that appears, named by the box and its new letter.
    passed, told = start.ask("event", "object:state-changed:showing", "notification", "then", "do", OK, "Press")
    if passed:
        checks.check("OK's result is announced with the box's name", told == "Plaintext: Y", "told: " + told)
    else:
        checks.fail("OK's result is announced: " + told)
    expect("Press on OK decrypts A with key C: Y, OK disarmed", EDIT3_D, "text", "Y", OK, "enabled", "no")
    act("Toggle on Encrypt", "do", ENCRYPT, "Toggle")
    expect("Encrypt back: the captions swap back, the result stays", LABEL1, "name", "Plaintext", EDIT3, "text", "Y")


def main(argv):
    if len(argv) != 2:
        print("usage: atspi_actions.py PATH_TO_CAESAR", file=sys.stderr)
        return 2
    run = WindowRun("atspi_actions.py", argv[1], keep=os.environ.get("A11Y_KEEP"))
    with run:
        start = run.start("actions")
        if start and start.expect("the window is on the accessibility bus", OK, "enabled", "yes"):
            drive(run, start)
            start.close("the window manager's close request")
    return run.verdict()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
