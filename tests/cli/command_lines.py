#!/usr/bin/env python3
"""The command lines of skycalc and of a window program, as a table:
argument vector -> exit status, standard output, standard error, each
compared byte for byte.

    command_lines.py --skycalc PATH --window PATH --profile FILE --help-texts DIR
                     [--emulator A|B...] [--version V]

Standard output is given as a text, as HELP (the program's help, kept in
DIR/<program>.txt), or as SAME(args): what the same program writes for other
arguments (another accepted form of the same command). Standard error is a
text, or USAGE(message) for a refused command line, or a compiled regular
expression where it names what the machine has (Qt's platform plugins).
The window programs run without any display; the rows that would open a
window are the packaging test's.
"""

import argparse
import os
import re
import subprocess
import sys

ARGS = None
FAILURES = []


class Same:
    def __init__(self, *args):
        self.args = list(args)


class Usage:
    def __init__(self, message):
        self.message = message


HELP = "HELP"

SKYCALC_USAGE = (
    "Utilisation : skycalc [--variant 1|2|3 | --profile FICHIER | --atmosphere CLÉ | --sounding FICHIER]...\n"
    "                      [--top MÈTRES] [--droplet TAILLE|DE:A:PAS]... [--format table|csv|json]\n"
    "                      [--decimal-separator C] [--jobs N] [QUOI...]\n"
    "              skycalc --atmosphere list | -h | --help | -v | --version\n"
    "Essayez « skycalc --help » pour plus d'informations.\n")

SKYCALC_OPTIONS = ("--variant, --profile, --atmosphere, --sounding, --top, --droplet, --format, --decimal-separator, "
                   "--jobs, -h, --help, -v ou --version")


def unknown(word):
    """skycalc's refusal of an option it does not know, naming the ones it does."""
    return Usage(f"option inconnue « {word} » : {SKYCALC_OPTIONS} attendue")

CONVERT = "n'est pas une valeur en virgule flottante correcte"


def skycalc_rows(profile):
    version = f"skycalc {ARGS.version}\n"
    return [
        # Help and version, wherever they come and whatever follows them.
        (["--help"], 0, HELP, ""),
        (["-h"], 0, HELP, ""),
        (["--variant", "2", "-h"], 0, HELP, ""),
        (["view", "--help", "--bogus"], 0, HELP, ""),
        (["--version"], 0, version, ""),
        (["-v"], 0, version, ""),
        (["view", "-v", "--bogus"], 0, version, ""),
        (["--droplet", "0.5", "--version", "--help"], 0, version, ""),
        # The value of an option after a blank or an "=", options before or
        # after the parts, a value that looks like an option.
        (["--variant=2", "view"], 0, Same("--variant", "2", "view"), ""),
        (["view", "--variant", "3"], 0, Same("--variant", "3", "view"), ""),
        (["--droplet=0.5", "light", "--format=csv"], 0, Same("--droplet", "0.5", "--format", "csv", "light"), ""),
        (["--jobs=1", "--droplet", "0.1:0.3:0.1", "sound", "--format", "json"], 0,
         Same("--format", "json", "--jobs", "1", "--droplet", "0.1:0.3:0.1", "sound"), ""),
        (["--decimal-separator=,", "--droplet", "0,5", "radio"], 0,
         Same("--decimal-separator", ",", "--droplet", "0.5", "radio"), ""),
        (["--profile=" + profile, "column"], 0, Same("--profile", profile, "column"), ""),
        (["--droplet", "-1", "sound", "--format", "csv"], 0, Same("--droplet=-1", "--format=csv", "sound"),
         "skycalc : attention : 1 taille de goutte ramenée entre 0,1 et 2 mm\n"),
        (["--droplet", "0.5", "--droplet=1", "radio"], 0, Same("radio", "--droplet", "0.5", "--droplet", "1"), ""),
        # Refused: status 2, the message and the usage line.
        (["--verbose"], 2, "", unknown("--verbose")),
        (["--verbose=3", "view"], 2, "", unknown("--verbose")),
        (["-x", "view"], 2, "", unknown("-x")),
        (["-variant", "1"], 2, "", unknown("-variant")),
        (["-vx"], 2, "", unknown("-vx")),
        (["-hv"], 2, "", unknown("-hv")),
        (["-"], 2, "", unknown("-")),
        (["--h"], 2, "", unknown("--h")),
        (["-help"], 2, "", unknown("-help")),
        (["--help=oui"], 2, "", unknown("--help")),
        (["-h=1"], 2, "", unknown("-h")),
        (["-1", "view"], 2, "", unknown("-1")),
        (["--format", "xml", "--verbose"], 2, "", Usage("format inconnu « xml » : table, csv ou json attendu")),
        (["trace", "--verbose"], 2, "",
         Usage("partie inconnue « trace » (QUOI) : column, view, light, radio, sound ou profile attendue")),
        (["--verbose", "trace"], 2, "", unknown("--verbose")),
        (["--", "view"], 2, "", unknown("--")),
        (["--variant"], 2, "", Usage("valeur manquante après « --variant »")),
        (["view", "--droplet"], 2, "", Usage("valeur manquante après « --droplet »")),
        (["--variant", "4"], 2, "", Usage("variante incorrecte « 4 » : 1, 2 ou 3 attendu")),
        (["--variant", "--help"], 2, "", Usage("variante incorrecte « --help » : 1, 2 ou 3 attendu")),
        (["--variant=", "view"], 2, "", Usage("variante incorrecte «  » : 1, 2 ou 3 attendu")),
        (["--format=csv", "--format", "csv"], 2, "", Usage("option donnée deux fois « --format »")),
        # Several sources: each one's rows after the other's (the header once).
        (["--variant", "2", "--variant", "3", "column", "--format", "csv"], 0,
         Same("--variant=2", "--variant=3", "--format=csv", "column"), ""),
        (["--variant", "9", "--profile", profile], 2, "", Usage("variante incorrecte « 9 » : 1, 2 ou 3 attendu")),
        (["--profile="], 2, "", Usage("nom de fichier vide après « --profile »")),
        (["--format", "xml"], 2, "", Usage("format inconnu « xml » : table, csv ou json attendu")),
        (["--jobs", "0", "column"], 2, "",
         Usage("nombre de tâches incorrect « 0 » : un entier de 1 à 1024 attendu")),
        (["--decimal-separator", ":"], 2, "",
         Usage("séparateur décimal incorrect « : » : un caractère ASCII autre qu'un chiffre, un signe, e, E, :"
               " ou un blanc")),
        (["trace"], 2, "",
         Usage("partie inconnue « trace » (QUOI) : column, view, light, radio, sound ou profile attendue")),
        (["view", "sound"], 2, "",
         Usage("light, radio et sound demandent au moins une taille de goutte (--droplet)")),
        (["--droplet", "0.1:0.5"], 2, "", Usage("balayage incorrect « 0.1:0.5 » : DE:A:PAS attendu")),
        (["--droplet", "0.1:0.5:0"], 2, "", Usage("balayage « 0.1:0.5:0 » : le pas doit être positif")),
        (["--droplet", "0.5:0.1:0.1"], 2, "", Usage("balayage « 0.5:0.1:0.1 » : le début dépasse la fin")),
        (["--droplet", "0.001:1000:0.001"], 2, "", Usage("trop de tailles de goutte : 100000 au plus")),
        # A size that does not read: status 1, the message alone.
        (["--droplet", "abc", "light"], 1, "", f"skycalc : 'abc' {CONVERT}\n"),
        (["--droplet=", "radio"], 1, "", f"skycalc : '' {CONVERT}\n"),
        (["--droplet", "0,5", "sound"], 1, "", f"skycalc : '0,5' {CONVERT}\n"),
        (["--droplet", "1e400", "column"], 1, "", "skycalc : Débordement en virgule flottante\n"),
    ]


def free_display():
    """A display number no X server of this machine holds (no lock file, no
    socket), so that a display given on the command line does not answer."""
    for n in range(97, 200):
        if not os.path.exists(f"/tmp/.X{n}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{n}"):
            return f":{n}"
    raise SystemExit("no free display number")


def window_rows(program):
    version = f"{program} {ARGS.version}\n"

    def refused(message):
        return f"{program} : {message}\nEssayez « {program} --help » pour plus d'informations.\n"

    no_display = (f"{program} : aucun affichage disponible (DISPLAY et WAYLAND_DISPLAY sont vides) ; "
                  "la fenêtre a besoin d'un affichage X11 ou Wayland, ou de l'option -platform.\n")
    no_answer = (f"{program} : impossible d'ouvrir l'affichage ; la fenêtre a besoin d'un affichage X11 ou Wayland qui "
                 "réponde, ou de l'option -platform.\n")
    display = free_display()
    unknown_platform = re.compile(
        re.escape(f"{program} : plateforme « nulle » inconnue ; plateformes disponibles : ") + r"[^\n]*offscreen[^\n]*\.\n")
    return [
        (["--help"], 0, HELP, ""),
        (["-h"], 0, HELP, ""),
        (["-display", ":1", "--help"], 0, HELP, ""),
        (["brouillard.csv", "-h"], 0, HELP, ""),
        (["--version"], 0, version, ""),
        (["-v"], 0, version, ""),
        (["--style=Fusion", "-v"], 0, version, ""),
        (["-platform", "nulle", "--version"], 0, version, ""),
        # Qt's own options, a profile file: nothing refused, but no display.
        ([], 1, "", no_display),
        (["brouillard.csv"], 1, "", no_display),
        (["-style", "Fusion", "-reverse"], 1, "", no_display),
        (["--style", "Fusion", "--reverse", "brouillard.csv"], 1, "", no_display),
        (["-display="], 1, "", no_display),
        # Refused: status 2.
        (["--verbose"], 2, "", refused("option inconnue « --verbose »")),
        (["-x"], 2, "", refused("option inconnue « -x »")),
        (["--platforme=offscreen"], 2, "", refused("option inconnue « --platforme=offscreen »")),
        (["-style", "Fusion", "--bogus"], 2, "", refused("option inconnue « --bogus »")),
        (["un.csv", "deux.csv"], 2, "",
         refused("un seul fichier de profil, « un.csv » est déjà donné avant « deux.csv »")),
        (["--", "-v"], 2, "", refused("argument inattendu « -- »")),
        (["-"], 2, "", refused("argument inattendu « - »")),
        (["-platform"], 2, "", refused("l'option « -platform » demande une valeur")),
        (["--style"], 2, "", refused("l'option « --style » demande une valeur")),
        (["--reverse=oui"], 2, "", refused("l'option « -reverse » ne prend pas de valeur")),
        (["-nograb=1"], 2, "", refused("l'option « -nograb » ne prend pas de valeur")),
        # Qt's options in each form: the value after a blank or an "=" is taken
        # as the option's, not as a profile (a second file would be refused).
        (["-platform", "offscreen", "un.csv", "deux.csv"], 2, "",
         refused("un seul fichier de profil, « un.csv » est déjà donné avant « deux.csv »")),
        (["--platform=offscreen", "un.csv", "deux.csv"], 2, "",
         refused("un seul fichier de profil, « un.csv » est déjà donné avant « deux.csv »")),
        (["-platform=offscreen", "--platform", "offscreen", "--bogus"], 2, "", refused("option inconnue « --bogus »")),
        (["-platform", "offscreen", "--reverse=1"], 2, "", refused("l'option « -reverse » ne prend pas de valeur")),
        (["--platform"], 2, "", refused("l'option « --platform » demande une valeur")),
        (["-platform", "offscreen", "-display"], 2, "", refused("l'option « -display » demande une valeur")),
        (["-platform="], 1, "", no_display),
        # The program's own options only as its help writes them.
        (["-help"], 2, "", refused("option inconnue « -help »")),
        (["--v"], 2, "", refused("option inconnue « --v »")),
        (["-h=1"], 2, "", refused("option inconnue « -h=1 »")),
        # The first fault in the order given is the one said.
        (["--bogus", "--help"], 2, "", refused("option inconnue « --bogus »")),
        (["--help", "--bogus"], 0, HELP, ""),
        (["-style", "--help"], 1, "", no_display),
        # A platform Qt has no plugin for, or a display that does not answer.
        (["-platform", "nulle"], 1, "", unknown_platform),
        (["--platform=nulle"], 1, "", unknown_platform),
    ] + [(args, 1, "", no_answer) for args in (["-display", display], [f"--display={display}"],
                                                 ["brouillard.csv", "--display", display])]


def run(program, args):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    # The C locale's messages and decimal point, whatever the session's.
    env["LC_ALL"] = "C.UTF-8"
    env.pop("LANGUAGE", None)
    done = subprocess.run(ARGS.emulator + [program] + args, capture_output=True, env=env, timeout=60)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def check_table(program, rows, usage_tail):
    name = os.path.basename(program)
    with open(os.path.join(ARGS.help_texts, name + ".txt"), encoding="utf-8") as f:
        help_text = f.read()
    for args, status, out, err in rows:
        got = run(program, args)
        if isinstance(out, Same):
            expected_out = run(program, out.args)[1]
        elif out is HELP:
            expected_out = help_text
        else:
            expected_out = out
        if isinstance(err, Usage):
            err = f"{name} : {err.message}\n{usage_tail}"
        err_ok = err.fullmatch(got[2]) is not None if isinstance(err, re.Pattern) else got[2] == err
        if got[0] != status or got[1] != expected_out or not err_ok:
            FAILURES.append(f"{name} {args}: status {got[0]} (expected {status}), stdout {got[1][:200]!r}"
                            f"{'' if got[1] == expected_out else ' (differs)'}, stderr {got[2]!r}")


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--skycalc", required=True)
    parser.add_argument("--window", required=True)
    parser.add_argument("--profile", required=True)
    parser.add_argument("--help-texts", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--version", default="1.0.0.0")
    ARGS = parser.parse_args()
    ARGS.emulator = [part for part in ARGS.emulator.split("|") if part]
    check_table(ARGS.skycalc, skycalc_rows(ARGS.profile), SKYCALC_USAGE)
    check_table(ARGS.window, window_rows(os.path.basename(ARGS.window)), "")
    for failure in FAILURES:
        print("FAIL:", failure)
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
