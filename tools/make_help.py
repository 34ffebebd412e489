#!/usr/bin/env python3
"""Writes data/px3aide.hlp: code page 437, CR LF, each topic at its fixed
line numbers (the program knows the topics by line number only)."""
import sys

TOPICS = {
    1: [
        "",
        "        Logiciel de personnalisation",
        "        des postes VE40 VU80 ZA160 RI450",
        "",
        "  Ce logiciel permet de préparer la",
        "  personnalisation d'un poste, de la garder",
        "  sur disque, de l'imprimer, et de",
        "  programmer, lire ou vérifier un poste",
        "  relié à la liaison série.",
        "",
        "  F1 donne l'aide de l'option choisie.",
        "",
        "       Appuyez sur une touche.",
    ],
    21: [
        "Personnalisation du poste :",
        "type de poste et code d'accès, canaux,",
        "appel sélectif, fonctionnalités et",
        "affichage. Les valeurs saisies sont",
        "gardées en mémoire jusqu'à la sauvegarde",
        "ou la programmation.",
    ],
    31: [
        "Fichier :",
        "Chargement d'une personnalisation",
        "enregistrée, sauvegarde de la",
        "personnalisation en cours dans un fichier",
        ".PX3, impression de la personnalisation.",
        "",
        "Le nom du fichier en cours est en bas.",
    ],
    41: [
        "EEPROM :",
        "Liaison avec le poste. Reliez le poste à",
        "la liaison série et mettez-le sous tension",
        "en mode personnalisation.",
        "",
        "Programmation : écrit la personnalisation",
        "Lecture : lit la personnalisation du poste",
        "Vérification : compare poste et mémoire",
        "Prog. défaut : remet la programmation",
        "d'usine du poste.",
        "Esc interrompt la liaison.",
    ],
    53: [
        "Sortie :",
        "fin du programme.",
    ],
    1831: [
        "Couleurs : choix des couleurs des menus,",
        "de l'aide et des fenêtres d'alerte.",
    ],
}
LAST_LINE = 2000


def main(path):
    lines = [""] * LAST_LINE
    for start, text in TOPICS.items():
        for i, line in enumerate(text):
            assert len(line) <= 45, line
            lines[start - 1 + i] = line
    with open(path, "wb") as f:
        for line in lines:
            f.write(line.encode("cp437") + b"\r\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data/px3aide.hlp")
