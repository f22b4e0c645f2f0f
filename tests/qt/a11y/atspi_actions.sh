#!/usr/bin/env bash
# The window worked and read as a screen reader does, through AT-SPI alone:
# the arrow pairs stepped by their Increase and Decrease actions and set by
# value (out of range refused, and told), "Decrypt" picked by its Toggle
# action, OK pressed by its Press action, the letters read back; the roles
# and names of the window, the panel and the arrows; the captions'
# relations; and the new result announced when OK computes it.
#
# usage: atspi_actions.sh PATH_TO_CAESAR
app=${1:?usage: atspi_actions.sh PATH_TO_CAESAR}
# shellcheck source=tests/qt/a11y/x_start.sh
. "$(dirname "$0")/x_start.sh"

readonly FRAME='frame:CÄSAR-Chiffrierung'
readonly UPDOWN1='spin button:Plaintext' UPDOWN2='spin button:Key'
readonly EDIT1='Eingabeseite/text:Plaintext' EDIT1_D='Eingabeseite/text:Ciphertext' EDIT2='Eingabeseite/text:Key'
readonly EDIT4='Eingabeseite/text:A verschoben um:'
readonly EDIT3='Ausgabeseite/text:Ciphertext' EDIT3_D='Ausgabeseite/text:Plaintext'
readonly LABEL1='Eingabeseite/label:Plaintext' LABEL1_D='Eingabeseite/label:Ciphertext'
readonly DECRYPT='radio button:Decrypt' ENCRYPT='radio button:Encrypt' OK='push button:OK'

# shellcheck disable=SC2119  # no environment of its own for the program
start_app || { finish; exit 1; }

# --- roles and names -------------------------------------------------------
expect "the window reads as a frame, named by its title" "$FRAME" showing yes
expect "the unnamed panel reads as a panel" "$FRAME/panel:" showing yes
for arrows in "$UPDOWN1" "$UPDOWN2"; do
  expect "the arrows of '$arrows' are named" \
    "$arrows/push button:Nach oben" showing yes "$arrows/push button:Nach unten" showing yes
done

# --- relations: each listed once --------------------------------------------
rels=$(tree relations 'label:Arbeitsstand:' 2>&1)
check "'Arbeitsstand:' labels the date (got: ${rels//$'\n'/; })" [ "$rels" = "label-for label:19.3.2021" ]
rels=$(tree relations 'label:19.3.2021' 2>&1)
check "the date is labelled by 'Arbeitsstand:' (got: ${rels//$'\n'/; })" [ "$rels" = "labelled-by label:Arbeitsstand:" ]
for path in "$FRAME/panel:" 'panel:Eingabeseite' 'panel:Ausgabeseite' 'panel:Programmsteuerung' \
            "$LABEL1" "$EDIT1" "$UPDOWN1" "$EDIT3" "$OK"; do
  rels=$(tree relations "$path" 2>&1)
  dups=$(sort <<<"$rels" | uniq -d)
  check "'$path' lists each relation once${dups:+ (twice: ${dups//$'\n'/; })}" [ -z "$dups" ]
done

# --- the arrow pairs by their actions and values ---------------------------
expect "start: A and C, the arrows read as their letters" \
  "$UPDOWN1" value 65 "$UPDOWN1" text A "$UPDOWN2" value 67 "$UPDOWN2" text C
act "Increase on UpDown1" "do" "$UPDOWN1" Increase
expect "one Increase steps Edit1 to B, one step" "$EDIT1" text B "$UPDOWN1" value 66 "$UPDOWN1" text B
act "Decrease on UpDown1" "do" "$UPDOWN1" Decrease
expect "Decrease steps back to A" "$EDIT1" text A "$UPDOWN1" value 65
act "Decrease at A" "do" "$UPDOWN1" Decrease
act "and Increase" "do" "$UPDOWN1" Increase
expect "Decrease at A changes nothing: the next Increase shows B" "$EDIT1" text B "$UPDOWN1" value 66

act "set UpDown2 to 70" set "$UPDOWN2" 70
expect "a value set takes the key to F, shift 5" "$EDIT2" text F "$UPDOWN2" value 70 "$EDIT4" text 5
if out=$(tree event object:property-change:accessible-value "$UPDOWN2" "then" set "$UPDOWN2" 100 2>&1); then
  check "a value out of range is told as the unchanged value (told: $out)" [ "$out" = 70 ]
else
  fail "a value out of range is told: $out"
fi
act "and then Increase on UpDown2" "do" "$UPDOWN2" Increase
expect "100 was refused: the key went on from F to G" "$EDIT2" text G "$UPDOWN2" value 71 "$EDIT4" text 6
act "set UpDown1 to 65" set "$UPDOWN1" 65
act "set UpDown2 to 67" set "$UPDOWN2" 67
expect "A and key C again" "$EDIT1" text A "$EDIT2" text C "$EDIT4" text 2

# --- the direction and OK by their actions ---------------------------------
act "Toggle on Decrypt" "do" "$DECRYPT" Toggle
expect "Decrypt picked through AT-SPI swaps the captions" \
  "$DECRYPT" checked yes "$ENCRYPT" checked no "$LABEL1_D" name Ciphertext "$EDIT1_D" text A
# The result box never has the focus: the window announces the result as a
# notification that appears, named by the box and its new letter.
if out=$(tree event object:state-changed:showing notification "then" "do" "$OK" Press 2>&1); then
  check "OK's result is announced with the box's name (told: $out)" [ "$out" = "Plaintext: Y" ]
else
  fail "OK's result is announced: $out"
fi
expect "Press on OK decrypts A with key C: Y, OK disarmed" "$EDIT3_D" text Y "$OK" enabled no
act "Toggle on Encrypt" "do" "$ENCRYPT" Toggle
expect "Encrypt back: the captions swap back, the result stays" "$LABEL1" name Plaintext "$EDIT3" text Y

stop_app
finish
