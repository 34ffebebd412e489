#!/usr/bin/env python3
"""Writes data/px3aide.hlp: code page 437, CR LF, each topic at its fixed
line numbers (the program knows the topics by line number only).

A topic is written as paragraphs wrapped at 45 characters (the width of the
help window), or as lines kept as they are; it must fit the longest range
that starts at its first line (13 lines at most), and topics never overlap.
Where menus share a first line with ranges of different lengths, the
shorter range shows the beginning of the topic, so the essential comes first.
"""
import sys
import textwrap

WIDTH = 45
WINDOW_LINES = 13
LAST_LINE = 2000

# Every range the menus and lists show (first, last).
RANGES = [
    (1, 13), (21, 26), (31, 37), (41, 51), (53, 54), (61, 70), (71, 81), (91, 100),
    (101, 108), (111, 120), (121, 126), (131, 136), (141, 143), (151, 153), (161, 164),
    (171, 173), (181, 184), (191, 194), (201, 205), (211, 215), (221, 225), (231, 236),
    (241, 243), (251, 258), (261, 263), (271, 279), (281, 289), (291, 293), (301, 310),
    (311, 318), (321, 327), (331, 340), (341, 350), (351, 354), (361, 366), (371, 380),
    (381, 387), (391, 392), (401, 404), (411, 413), (421, 426), (431, 434), (441, 444),
    (451, 456), (461, 470), (471, 479), (481, 484), (491, 494), (501, 507), (511, 514),
    (521, 528), (531, 537), (541, 548), (551, 559), (561, 569), (571, 578), (581, 589),
    (591, 599), (601, 609), (621, 628), (631, 634), (641, 645), (641, 646), (651, 653),
    (651, 654), (661, 667), (671, 680), (681, 682), (691, 693), (701, 705), (711, 717),
    (721, 729), (731, 738), (741, 748), (751, 752), (751, 754), (761, 768), (771, 783),
    (791, 803), (811, 822), (831, 842), (831, 843), (851, 862), (871, 874), (881, 883),
    (891, 895), (891, 896), (901, 905), (911, 916), (921, 928), (931, 938), (941, 948),
    (951, 952), (961, 964), (971, 973), (981, 983), (991, 993), (1001, 1012),
    (1021, 1024), (1031, 1035), (1041, 1044), (1051, 1052), (1061, 1065), (1071, 1079),
    (1081, 1089), (1091, 1097), (1101, 1109), (1111, 1111), (1121, 1123), (1131, 1138),
    (1141, 1144), (1151, 1160), (1161, 1170), (1171, 1177), (1181, 1183), (1191, 1194),
    (1201, 1205), (1211, 1213), (1221, 1228), (1231, 1233), (1241, 1249), (1251, 1254),
    (1261, 1263), (1271, 1274), (1281, 1287), (1291, 1293), (1301, 1306), (1311, 1315),
    (1321, 1329), (1331, 1337), (1341, 1346), (1351, 1358), (1361, 1365), (1371, 1376),
    (1381, 1389), (1391, 1397), (1401, 1405), (1411, 1417), (1421, 1422), (1431, 1433),
    (1441, 1443), (1451, 1453), (1461, 1467), (1471, 1478), (1481, 1484), (1491, 1492),
    (1501, 1508), (1511, 1520), (1521, 1523), (1531, 1532), (1541, 1542), (1551, 1552),
    (1561, 1563), (1571, 1573), (1581, 1582), (1591, 1596), (1601, 1609), (1611, 1613),
    (1621, 1624), (1631, 1633), (1641, 1646), (1651, 1656), (1661, 1663), (1671, 1673),
    (1681, 1683), (1691, 1698), (1701, 1704), (1711, 1722), (1731, 1742), (1751, 1762),
    (1771, 1778), (1781, 1784), (1791, 1795), (1801, 1805), (1811, 1822), (1831, 1832),
    (1841, 1845), (1851, 1855), (1861, 1866), (1871, 1875), (1881, 1887), (1891, 1895),
    (1901, 1908), (1911, 1915), (1921, 1930), (1931, 1940), (1941, 1950), (1951, 1960),
    (1961, 1965), (1971, 1975), (1981, 1988), (1991, 1998),
]

TOPICS = {}


def T(first, text, wrap=True):
    """A topic at line `first`: paragraphs (one a line of `text`) wrapped to
    the window, or, with wrap=False, lines as they stand."""
    if isinstance(text, str):
        text = text.split("\n")
    lines = []
    for paragraph in text:
        if wrap and paragraph:
            # A line never starts with the colon or semicolon of a French text.
            glued = paragraph.replace(" :", "\0:").replace(" ;", "\0;")
            lines += [line.replace("\0", " ")
                      for line in textwrap.wrap(glued, WIDTH, break_on_hyphens=False)]
        else:
            lines.append(paragraph)
    assert first not in TOPICS, first
    TOPICS[first] = lines


# Main bar, file, EEPROM, configuration menu.
T(1, [
    "",
    "        Logiciel de personnalisation",
    "        des postes VE40 VU80 ZA160 RI450",
    "",
    "  Ce logiciel prépare la personnalisation",
    "  d'un poste, la garde sur disque,",
    "  l'imprime, et programme, lit ou vérifie",
    "  un poste relié à la liaison série.",
    "",
    "  F1 donne l'aide de l'option choisie,",
    "  Esc revient au menu précédent.",
    "",
    "       Appuyez sur une touche.",
], wrap=False)
T(21, """Personnalisation du poste : type de poste et code d'accès, canaux, appel sélectif, fonctionnalités et affichage.
Les valeurs modifiées restent en mémoire jusqu'à la sauvegarde dans un fichier ou la programmation du poste.""")
T(31, [
    "Fichier :",
    "Chargement d'une personnalisation",
    "enregistrée dans un fichier .PX3,",
    "sauvegarde de la personnalisation en cours,",
    "impression de la personnalisation.",
    "",
    "Nom du fichier en cours : en bas à gauche.",
], wrap=False)
T(41, """EEPROM : liaison série avec le poste.
Reliez le poste au PC. A l'écran de connexion : éteignez le poste, puis entrez en mode personnalisation en composant la clef d'accès. Le menu s'ouvre dès que le poste répond.
Programmation, Lecture, Vérification et Prog. défaut travaillent alors sur le poste.
Esc abandonne la liaison.""")
T(53, """Sortie : fin du programme. Modifications non sauvegardées : O quitte, N reste.""")
T(61, """Chargement d'un fichier de personnalisation (.PX3).
Choisissez le lecteur s'il y en a plusieurs, puis le fichier dans la liste (Esc : annulation). La personnalisation du fichier remplace celle en cours, qui n'est pas sauvegardée.
Son nom s'affiche en bas de l'écran.
"lecteur non pret" : le lecteur ou le répertoire n'est pas accessible.""")
T(71, """Sauvegarde de la personnalisation en cours.
Choisissez le lecteur puis le répertoire, et entrez un nom de 8 caractères au plus (lettres, chiffres, _) ; l'extension .PX3 est ajoutée.
Un fichier du même nom existant : O le remplace, N abandonne.
"lecteur non pret" : le fichier ne peut pas être écrit (disque plein ou protégé) ; l'ancien fichier reste intact.""")
T(91, """Programmation du poste avec la personnalisation en cours.
Les contrôles de cohérence sont faits d'abord : le premier problème trouvé est affiché et rien n'est envoyé. Corrigez-le puis recommencez.
Esc abandonne. "Echec dans la liaison" : le poste ne répond plus ; vérifiez le câble et le mode personnalisation.""")
T(101, """Lecture de la personnalisation du poste.
Elle remplace la personnalisation en cours, qui n'est pas sauvegardée ; le nom de fichier en bas est effacé.
Esc abandonne la lecture ; une lecture abandonnée ne change pas la personnalisation affichée.""")
T(111, """Vérification : relit le poste et le compare à la personnalisation en cours, octet par octet programmé.
"vérification réussie" : le poste est conforme.
"Mauvaise programmation Recommencez" : le poste diffère ; programmez-le à nouveau.
La personnalisation en cours n'est pas modifiée.""")
T(121, """Appel sélectif : présence des appels sélectifs dans le poste, puis leurs fonctionnalités, la programmation des séquences, la mise en mémoire des appels reçus et les numéros abrégés.""")
T(131, """Affichage : composition de l'afficheur de 16 cases du poste, en mode normal et en mode téléphone.
Les symboles sont choisis un à un de gauche à droite.""")
T(141, """Canaux : présence des 18 canaux ; pour un canal présent : fréquences, CTCSS, puissance, numérotation, shift et scanning.""")
T(151, """Fonctionnalités générales du poste : scanning, canal préférentiel, tempo anti-bavard, secrets et autres options.""")
T(161, """Divers : type de poste (bande de fréquences) et code d'accès au mode personnalisation.""")
T(171, """Choix du lecteur où se trouve ou sera écrit le fichier de personnalisation.
Esc : annulation.""")
T(181, """OUI : le poste utilise les appels sélectifs.
Le menu de l'appel sélectif s'ouvre : fonctionnalités, programmation, mise en mémoire, numéros abrégés.""")
T(191, """NON : le poste n'utilise pas d'appel sélectif.
Les réglages d'appel sélectif sont gardés mais ne servent pas.""")
T(201, """Fonctionnalités de l'appel sélectif : décodages, appels de groupe, général et téléphone, suites de séquences, flottes, transfert, durées des sonneries, tempo et tonalité de groupe.""")
T(211, """Programmation des séquences de l'appel sélectif : avancée (chaque séquence et chaque suite une à une) ou simplifiée (un standard commun et des suites toutes prêtes).""")
T(221, """Mise en mémoire des appels reçus : choisissez pour chaque sorte d'appel si le poste le garde en mémoire (oui ou non).""")
T(231, """Numéros abrégés : 9 numéros, chacun fait d'un canal, de chiffres de relais et de chiffres d'appel. Les chiffres prennent la place des tons variables des séquences relais et appel.""")

# Selective-call options, fleets, ring durations.
T(241, """Décodage mode téléphone (oui/non) : le poste décode les appels venant de l'interface téléphonique (suite "décodage téléphone").""")
T(251, """Décodage identité seule (oui/non).
oui : le poste répond à la seule séquence identité, sans séquence d'état ni autre séquence.
non : l'appel doit être complet, tel que la suite "Décodage standard" le décrit.""")
T(261, """Décodage en cours de COM (oui/non) : le poste décode les appels reçus pendant une communication.""")
T(271, """Appel de groupe (oui/non).
oui : le poste accepte les appels de groupe : une partie des chiffres de son identité est remplacée par le chiffre de groupe.
Les appels de groupe peuvent être mis en mémoire (mise en mémoire des appels de groupe).""")
T(281, """Appel général (oui/non).
oui : le poste accepte l'appel général, adressé à tous les postes du réseau à la fois.
L'appel général peut être mis en mémoire (mise en mémoire de l'appel général).""")
T(291, """Appel mode téléphone (oui/non) : le poste peut appeler un abonné par l'interface téléphonique (suite "Appel téléphone").""")
T(301, """Suite de séquences en fin de COM : séquence envoyée par le poste à la fin d'une communication (suite "Emission en fin COM").
Absence : rien n'est envoyé.
Systèmatique : envoi à chaque fin de COM.
Par appui sur touche HP : envoi quand la COM est terminée par la touche HP.""")
T(311, """Suite de séquences sur alternat hors COM (oui/non).
oui : un appui sur l'alternat hors communication envoie la suite "Emission lors d'appui alt.".
Cette suite doit alors être faite de séquences valables.""")
T(321, """Suite de séquences sur alternat en COM (oui/non).
oui : un appui sur l'alternat pendant une communication envoie la suite "Emission lors d'appui alt.".""")
T(331, """Flottes dans le réseau.
OUI : le poste appartient à des flottes ; choisissez ses flottes (0 à 9) et s'il accepte l'appel de flotte.
NON : pas de flotte ; la séquence flotte est effacée.
La séquence flotte doit être compatible avec les séquences appel et état, sinon la programmation est refusée.""")
T(341, """Transfert autorisé (oui/non).
oui : le poste peut transférer un appel reçu sur un autre canal ; entrez le canal HF du transfert (1 à 18), qui doit être un canal présent.
non : la séquence transfert devient 00000, sans ton variable.""")
T(351, """Durées des sonneries, en secondes (1 à 255) : sonnerie d'un appel individuel et sonnerie d'un appel collectif.""")
T(361, """Tempo émission-appel : délai entre la prise d'émission et l'envoi de l'appel, en dizaines de ms (1 à 255).
Exemple : 30 donne 300 ms.""")
T(371, """Tonalité de groupe : chiffre de ton (0 à 9, A à E) utilisé par le poste pour reconnaître les appels de groupe.
F (pas de ton) n'est pas accepté.""")
T(381, """OUI : le poste appartient à une ou plusieurs flottes.
La fenêtre des flottes s'ouvre :
Appartenance : flottes 0 à 9 du poste.
Appel : le poste accepte l'appel de flotte.
Programmez aussi la séquence flotte.""")
T(391, """NON : pas de flotte dans le réseau ; la séquence flotte est effacée.""")
T(401, """Appartenance : choisissez les flottes (0 à 9) dont le poste fait partie.
Aucune : le poste ne fait partie d'aucune flotte.""")
T(411, """Appel de flotte (oui/non) : le poste accepte les appels adressés à toute sa flotte.""")
T(421, """Aucune : le poste ne fait partie d'aucune flotte.
Flotte n : répondez oui ou non pour chacune des flottes 0 à 9.
Esc revient au menu précédent.""")
T(431, """Durée de la sonnerie d'un appel individuel, en secondes, de 1 à 255.""")
T(441, """Durée de la sonnerie d'un appel collectif (groupe, flotte, général), en secondes, de 1 à 255.""")

# Programming menus, sequences.
T(451, """Programmation avancée : chaque séquence (standard, tons, durées, tons variables), chaque suite de séquences, les interséquences, les temporisations et le retour d'appel sont réglés un à un.""")
T(461, """Programmation simplifiée : choisissez un standard de tons et une durée communs à toutes les séquences, puis des suites toutes prêtes pour l'appel standard et l'appel téléphone.
Les suites RA avec code d'état et émission état sont alors remplies d'office.
Si le standard n'est pas choisi (Esc), le menu ne s'ouvre pas.""")
T(471, """Séquences : les huit séquences générales (identité, état, relais, appel, interface, abonné, transfert, flotte) et les quatre séquences spéciales.
Une séquence a de 0 à 5 tons, un standard et une durée par ton.""")
T(481, """Interséquences : durées des pauses n°1 à n°4 placées entre deux séquences d'une suite, en dizaines de ms (18 à 200).""")
T(491, """Suites de séquences : ce que le poste envoie ou attend dans chaque situation, jusqu'à 10 séquences avec une interséquence après chacune.""")
T(501, """Temporisations :
- entre la réception d'un appel et l'envoi du retour d'appel ;
- entre l'envoi de l'état et le renvoi vers l'interface téléphonique ;
- attente avant la vérification du déclenchement du relais.""")
T(511, """Retour d'appel : séquence envoyée par le poste quand il a reçu un appel, et séquence qu'il attend en retour d'un appel qu'il a lancé.""")
T(521, """Séquences générales : les huit séquences qui ont chacune un rôle fixe : identité, état, relais, appel, interface, abonné, transfert et flotte.
Leurs tons sont variables (vert) ou fixes (rouge).""")
T(531, """Séquences spéciales n°1 à n°4 : séquences libres, utilisables dans les suites de séquences et le retour d'appel.
Suppression les vide.""")
T(541, """Séquence identité : l'identité du poste, reconnue par le poste dans les appels qu'il reçoit et envoyée dans ceux qu'il lance.
Variables : les tons marqués sont montrés sur l'afficheur à la mise sous tension.""")
T(551, """Séquence état : envoie un code d'état.
Elle doit avoir exactement 2 tons variables, et l'un au moins de ses tons fixes doit différer du ton de la séquence identité à la même place, sinon la programmation est refusée.""")
T(561, """Séquence relais : désigne le relais à passer.
Au plus 3 tons variables ; leur nombre donne la longueur du code relais R de l'afficheur et le nombre de chiffres de relais des numéros abrégés.""")
T(571, """Séquence appel : le numéro du poste appelé.
Le nombre de ses tons variables donne la longueur du code appel A de l'afficheur et le nombre de chiffres d'appel des numéros abrégés.""")
T(581, """Séquence interface : appel de l'interface téléphonique.
Avec le mode téléphone (décodage ou appel), elle doit avoir exactement 1 ton variable : le numéro d'interface I de l'afficheur.""")
T(591, """Séquence abonné : numéro de l'abonné téléphonique.
Avec le mode téléphone, elle doit avoir de 2 à 4 tons variables ; leur nombre donne la longueur du numéro abonné a de l'afficheur téléphone.""")
T(601, """Séquence transfert : envoyée pour transférer un appel.
Sans transfert autorisé, elle doit rester 00000 sans ton variable, sinon la programmation est refusée.""")
T(621, """Séquence spéciale : séquence libre de 0 à 5 tons, avec son standard et ses durées, à placer dans une suite de séquences ou dans le retour d'appel.""")
T(631, """Standard : standard de tons de la séquence : CCIR, ZVEI 1, ZVEI 2, ZVEI 3 ou EEA.
La séquence ne suit plus alors le standard commun de la programmation simplifiée.""")
T(641, """tons : entrez de 1 à 5 chiffres de ton (0 à 9, A à E), de gauche à droite ; les places suivantes restent sans ton (F).
Entrée vide ou Esc : rien ne change.
Un ton retiré perd aussi sa marque variable.""")
T(651, """Durées : durée de chaque ton de la séquence, en dizaines de ms (1 à 200 : 10 à 2000 ms).
La séquence ne suit plus la durée commune.""")
T(661, """Variables : pour chaque ton, répondez O (variable, vert) ou N (fixe, rouge).
Un ton variable prend la valeur entrée à l'appel ; un ton fixe est toujours le même.
Pour l'identité : O montre le ton sur l'afficheur à la mise sous tension.""")

# Tone standards, inter-sequences, tempos, call-back, trains.
T(671, """CCIR : standard de tons CCIR.
Durée des tons proposée : 100 ms.
En programmation simplifiée, le standard choisi s'applique aux douze séquences ; si les séquences avaient des standards différents, la durée de 100 ms leur est aussi donnée.""")
T(1921, """ZVEI 1 : standard de tons ZVEI 1.
Durée des tons proposée : 70 ms.
En programmation simplifiée, le standard choisi s'applique aux douze séquences ; si les séquences avaient des standards différents, la durée de 70 ms leur est aussi donnée.""")
T(1931, """ZVEI 2 : standard de tons ZVEI 2.
Durée des tons proposée : 70 ms.
En programmation simplifiée, le standard choisi s'applique aux douze séquences ; si les séquences avaient des standards différents, la durée de 70 ms leur est aussi donnée.""")
T(1941, """ZVEI 3 : standard de tons ZVEI 3.
Durée des tons proposée : 70 ms.
En programmation simplifiée, le standard choisi s'applique aux douze séquences ; si les séquences avaient des standards différents, la durée de 70 ms leur est aussi donnée.""")
T(1951, """EEA : standard de tons EEA.
Durée des tons proposée : 40 ms.
En programmation simplifiée, le standard choisi s'applique aux douze séquences ; si les séquences avaient des standards différents, la durée de 40 ms leur est aussi donnée.""")
T(681, """Suppression : la séquence spéciale est vidée (aucun ton).""")
T(691, """Durée de l'interséquence choisie, en dizaines de ms, de 18 à 200 (180 à 2000 ms).""")
T(701, """Tempo entre la réception d'un appel et l'envoi du retour d'appel, en dizaines de ms, de 18 à 200.
C'est aussi la durée de l'interséquence n°5.""")
T(711, """Tempo entre l'envoi de l'état et le renvoi vers l'interface téléphonique, en secondes, de 1 à 255.""")
T(721, """Attente avant que le poste vérifie que le relais s'est déclenché, en dizaines de ms, de 0 à 255.
0 : pas de vérification du déclenchement du relais.""")
T(731, """Séquence à l'émission : séquence envoyée par le poste en retour d'appel quand il a reçu un appel.
Elle doit avoir des tons, sinon la programmation est refusée.""")
T(741, """Séquence à la réception : séquence que le poste attend en retour d'un appel qu'il a lancé.
Si le décodage est obligatoire pour la COM, elle doit avoir des tons, sinon la programmation est refusée.""")
T(751, """Choix de la séquence à placer à cet endroit.
Esc garde la séquence déjà en place.
Plus de séquence : la suite s'arrête ici ; les séquences suivantes sont retirées.""")
T(761, """Appel standard : suite envoyée par le poste pour appeler un autre poste, en général la séquence appel, précédée ou suivie de l'identité (signature) et de la séquence relais.
Modifier cette suite efface le choix fait en programmation simplifiée.""")
T(1771, """Décodage standard : suite que le poste doit recevoir pour reconnaître un appel qui lui est adressé, en général son identité, avec la séquence appel de l'appelant et le relais.
Modifier cette suite efface le choix fait en programmation simplifiée.""")
T(771, """Décodage téléphone : suite que le poste doit recevoir pour reconnaître un appel venant de l'interface téléphonique.
Utilisée avec le décodage mode téléphone ; elle doit alors être faite de séquences valables, sinon la programmation est refusée.
Modifier cette suite efface le choix IT4 VORNE de la programmation simplifiée.""")
T(1711, """Appel téléphone : suite envoyée par le poste pour appeler un abonné par l'interface téléphonique (séquences interface et abonné).
Utilisée avec l'appel mode téléphone ; elle doit alors être faite de séquences valables, sinon la programmation est refusée.
Modifier cette suite efface le choix IT4 VORNE de la programmation simplifiée.""")
T(791, """RA avec code d'état (TX-RX) : retour d'appel avec code d'état, envoyé et attendu.
Utilisée avec le retour d'appel ; elle doit alors être faite de séquences valables, sinon la programmation est refusée.
La programmation simplifiée y place la séquence état.""")
T(811, """Emission état : suite envoyée pour transmettre un code d'état.
Utilisée avec le retour d'appel ; elle doit alors être faite de séquences valables, sinon la programmation est refusée.
La programmation simplifiée y place la séquence relais puis la séquence état.""")
T(1731, """Transfert d'appel : suite envoyée pour transférer un appel reçu vers le canal de transfert.
Utilisée quand le transfert est autorisé ; elle doit alors être faite de séquences valables, sinon la programmation est refusée.
Modification O : choisissez les séquences une à une, chacune suivie d'une interséquence.""")
T(831, """Emission lors d'appui alternat : suite envoyée à l'appui sur l'alternat, hors COM ou en COM selon les fonctionnalités de l'appel sélectif.
Elle doit alors être faite de séquences valables, sinon la programmation est refusée.
Modification O : choisissez les séquences une à une, chacune suivie d'une interséquence.""")
T(851, """Ack interface téléphone : suite d'acquittement échangée avec l'interface téléphonique.
Utilisée avec le décodage mode téléphone ; elle doit alors être faite de séquences valables, sinon la programmation est refusée.
Modifier cette suite efface le choix IT4 VORNE de la programmation simplifiée.""")
T(1751, """Emission en fin COM : suite envoyée à la fin d'une communication, selon la suite de séquences fin de COM (systématique ou par la touche HP).
Elle doit alors être faite de séquences valables, sinon la programmation est refusée.
Modification O : choisissez les séquences une à une, chacune suivie d'une interséquence.""")
T(871, """Interséquence après cette séquence : n°1 à n°5 (durée indiquée), ou Pas d'inter. pour enchaîner sans pause.
Au plus 20 tons et interséquences par suite.""")
T(881, """Appel standard : avec ou sans relais, puis sans signature, appel + signature ou signature + appel.""")
T(891, """Appel téléphone : IT4 VORNE remplit les suites décodage téléphone, appel téléphone et ack interface pour l'interface IT4 VORNE.
Autre : utilisez la programmation avancée.""")
T(901, """Autre interface téléphonique : les suites décodage téléphone, appel téléphone et ack interface téléphone se programment en programmation avancée.""")
T(911, """Sans Signature : l'appel standard est la seule séquence appel ; le poste décode sa seule identité.""")
T(921, """Appel + Signature : l'appel standard envoie la séquence appel puis l'identité du poste appelant, séparées par l'interséquence choisie.
Le décodage attend l'identité puis la séquence appel.""")
T(931, """Signature + Appel : l'appel standard envoie l'identité du poste appelant puis la séquence appel, séparées par l'interséquence choisie.
Le décodage attend la séquence appel puis l'identité.""")
T(1791, """Avec relais : l'appel standard et le décodage standard commencent par la séquence relais.
Choisissez ensuite la forme de l'appel, puis l'interséquence qui suit le relais.""")
T(1801, """Sans relais : l'appel standard et le décodage standard ne passent pas par un relais.
Choisissez ensuite la forme de l'appel.""")

# Type and code, memorisation, abbreviated numbers, display.
T(941, """Code d'accès : code de 8 chiffres que l'on compose sur le poste pour entrer en mode personnalisation.
Entrez exactement 8 chiffres ; Entrée est refusée avant le huitième.
Esc garde l'ancien code.
Notez-le : sans lui le poste ne peut plus être personnalisé.""")
T(951, """Type de poste : bande de fréquences du poste, qui fixe les fréquences permises des canaux.""")
T(961, """VE40 : 30 à 45 MHz   VU80 : 68 à 88 MHz
ZA160 : 136 à 220 MHz  RI450 : 330 à 512 MHz
Vérifiez ensuite les fréquences des canaux.""", wrap=False)
T(971, """Mise en mémoire des appels de groupe (oui/non) : le poste garde la trace des appels de groupe reçus.""")
T(981, """Mise en mémoire de l'appel général (oui/non) : le poste garde la trace de l'appel général reçu.""")
T(991, """Mise en mémoire des appels de flotte (oui/non) : le poste garde la trace des appels de flotte reçus.""")
T(1001, """Mise en mémoire des appels individuels (oui/non).
oui : le poste garde la trace des appels qui lui sont adressés personnellement, pour que l'utilisateur les retrouve s'il était absent.""")
T(1781, """Mise en mémoire en fonctionnement mode renvoi (oui/non) : les appels reçus pendant le renvoi sont gardés en mémoire.""")
T(1021, """Mise en mémoire en fonctionnement état et parole (oui/non) : les appels reçus en fonctionnement état et parole sont gardés en mémoire.""")
T(1031, """Mise en mémoire du canal d'appel (oui/non) : le poste retient le canal sur lequel il a été appelé.""")
T(1041, """Mise en mémoire du relais d'appel (oui/non) : le poste retient le relais par lequel l'appel est arrivé.""")
T(1051, """OUI : définir ce numéro abrégé (canal, relais, appel). NON : le numéro est effacé.""")
T(1061, """Canal : canal HF du numéro abrégé, de 1 à 18.
Ce canal doit être présent, sinon la programmation est refusée.""")
T(1071, """Relais : chiffres du relais (0 à 9), un par ton variable de la séquence relais.
Rien n'est demandé si la séquence relais n'a pas de ton variable.
Le nombre de chiffres doit être celui des tons variables, sinon la programmation est refusée : revoyez le numéro après avoir changé la séquence relais.""")
T(1081, """Appel : chiffres d'appel (0 à 9, A à E), un par ton variable de la séquence appel.
Rien n'est demandé si la séquence appel n'a pas de ton variable.
Le nombre de chiffres doit être celui des tons variables, sinon la programmation est refusée : revoyez le numéro après avoir changé la séquence appel.""")
T(1091, """Mode Normal : composition de l'afficheur standard. Choisissez les symboles un à un, de gauche à droite, puis Fin de saisie.
Obligatoires : numéro canal C si un canal est présent, HP, indications, klaxon et les codes des séquences.
Esc abandonne sans changer l'afficheur.""")
T(1101, """Mode Téléphone : afficheur utilisé en mode téléphone (décodage ou appel mode téléphone).
Le début de l'afficheur standard est repris ; ajoutez le numéro d'interface I et le numéro abonné a, puis Fin de saisie.
Sans mode téléphone : pas d'affichage.""")
T(1111, """Espace : une case vide.""")
T(1121, """Mesure de champs : une case qui montre la force du signal reçu.""")
T(1131, """Numéro canal C : le numéro du canal en cours, sur 1 ou 2 cases.
Obligatoire dès qu'un canal est présent ; il faut 2 cases si un canal au-delà de 9 est présent.
Avec aucun canal présent, le nombre de cases est demandé (0 à 2).""")
T(1141, """HP H : indicateur du haut-parleur, une case.
Symbole obligatoire.""")
T(1151, """Code appel A : le code d'appel, une case par ton variable de la séquence appel.
Obligatoire si la séquence appel a des tons variables ; son nombre de cases doit être celui des tons variables, sinon l'afficheur n'est pas valable pour les séquences choisies.""")
T(1161, """Code relais R : le code relais, une case par ton variable de la séquence relais.
Obligatoire si la séquence relais a des tons variables ; son nombre de cases doit être celui des tons variables, sinon l'afficheur n'est pas valable pour les séquences choisies.""")
T(1171, """Indications M : trois cases d'indications du poste.
Symbole obligatoire.""")
T(1181, """Com en cours : une case qui signale la communication en cours.""")
T(1191, """Klaxon K : indicateur du klaxon, une case.
Symbole obligatoire.""")
T(1201, """Fin de saisie : termine la composition ; les cases restantes deviennent des espaces.
Un symbole obligatoire non placé est signalé et l'afficheur ne change pas.""")
T(1211, """Numéro interface I : le numéro de l'interface téléphonique, une case.
Obligatoire en mode téléphone.""")
T(1221, """Numéro abonné a : le numéro de l'abonné téléphonique, une case par ton variable de la séquence abonné (2 à 4).
Obligatoire si la séquence abonné a des tons variables.""")

# Channels, functionalities, colours, printing, factory programming.
T(1231, """Choisissez le canal, puis OUI (canal présent : ses réglages s'ouvrent) ou NON (canal absent ; ses réglages sont gardés).""")
T(1241, """Fréquence en MHz dans la bande du type de poste, 4 décimales au plus après la virgule ou le point. Exemple : 156,525
Grille : multiple de 5 ou 6,25 kHz (VE40, VU80), de 10 ou 6,25 kHz (ZA160), de 10 ou 12,5 kHz (RI450).
Une fréquence refusée fait biper : corrigez-la ou Esc.""")
T(1251, """CTCSS : OUI puis le numéro du CTCSS, de 0 à 37.
NON : pas de CTCSS sur ce canal.""")
T(1261, """Puissance d'émission du canal : 2,5 W, 5 W, 10 W ou 25 W.""")
T(1271, """Shift quartz (oui/non) : présence du shift quartz sur ce canal.""")
T(1281, """Scanning (oui/non) : le canal fait partie du scanning.
Au plus 12 canaux scannés quand le scanning est en service, sinon la programmation est refusée.""")
T(1291, """Puissance d'émission du canal en cours.""")
T(1911, """Numérotation ouverte du canal :
oui : par DTMF.
non : par CCIR.""")
T(1301, """Scanning.
OUI : le poste scanne les canaux marqués pour le scanning ; les réglages du scanning s'ouvrent.
NON : pas de scanning.
Au plus 12 canaux scannés.""")
T(1311, """Canal préférentiel : numéro du canal, de 1 à 18.
Ce canal doit être présent, sinon la programmation est refusée.""")
T(1321, """Tempo anti-bavard : durée d'émission au-delà de laquelle le poste coupe l'émission, en secondes, de 0 à 255.
0 : pas de tempo anti-bavard.""")
T(1331, """Télécommande arrière : absence, sur l'éclairage clavier ou sur le klaxon.""")
T(1341, """Sauvegarde RAM (oui/non) : le poste garde ses réglages en mémoire quand il est éteint.""")
T(1351, """Marche/Arrêt : non validé, mise en route automatique, ou sous commande du bouton.""")
T(1361, """Surpassement porteuse (oui/non) : le poste peut émettre même si le canal est occupé.""")
T(1371, """Beep pendant séquences (oui/non) : le poste fait entendre les séquences qu'il envoie.""")
T(1381, """Mise en COM par OC (oui/non) : le poste passe en communication à l'ouverture du canal.
Incompatible avec la fin de COM par séquence reçue (secrets avancés) : la programmation est refusée si les deux sont à oui.""")
T(1391, """Fin de COM par touche HP (oui/non) : la touche HP termine la communication.""")
T(1401, """Numérotation ouverte (oui/non) : l'utilisateur peut composer un numéro au clavier du poste.""")
T(1411, """Mise en COM après sonnerie (oui/non) : le poste passe en communication à la fin de la sonnerie d'un appel reçu.""")
T(1421, """Rogerbip (oui/non) : un bip est envoyé à la fin de chaque émission.""")
T(1431, """Secrets : ouverture de la BF et entrée et sortie de COM. Simplifiés : 5 réglages tout prêts ; Avancés : chaque réglage.""")
T(1441, """Secrets simplifiés : choisissez l'un des secrets tout prêts, qui règle d'un coup les six valeurs des secrets.""")
T(1451, """Secrets avancés : réglez une à une l'alternat en veille, l'ouverture BF, la fin de COM, la COM après appel et le retour d'appel.""")
T(1461, """Secret 1 : BF ouverte par la COM, COM après lancement d'un appel individuel, pas de fin de COM par séquence reçue.
avec RA : retour d'appel envoyé ;
sans RA : pas de retour d'appel.""")
T(1471, """Secret 2 : BF ouverte par la COM, fin de COM par séquence reçue, pas de COM après lancement d'un appel individuel.
avec RA : retour d'appel envoyé ;
sans RA : pas de retour d'appel.""")
T(1481, """Secret 3 : BF ouverte par la COM, fin de COM par séquence reçue, COM après appel, retour d'appel avec décodage obligatoire.""")
T(1491, """Alternat en veille (oui/non) : l'alternat est autorisé hors communication.""")
T(1501, """Contrôle ouverture BF : quand le haut-parleur s'ouvre :
Libre : toujours.
Par COM : en communication.
Par appel reçu : à la réception d'un appel qui est adressé au poste.""")
T(1511, """Fin de COM par séquence reçue (oui/non) : la communication se termine à la réception d'une séquence.
Incompatible avec la mise en COM par OC : la programmation est refusée si les deux sont à oui.""")
T(1521, """COM après lancement appel individuel (oui/non) : le poste passe en COM dès qu'il a lancé un appel individuel.""")
T(1531, ["Retour d'appel : OUI, puis décodage", "obligatoire ou non. NON : pas de RA."], wrap=False)
T(1541, """Libre : le haut-parleur est toujours ouvert.""")
T(1551, """Par COM : le haut-parleur s'ouvre en COM.""")
T(1561, """Par appel reçu : le haut-parleur s'ouvre à la réception d'un appel adressé au poste.""")
T(1571, """Décodage obligatoire : la COM attend la séquence de retour d'appel à la réception. Non obligatoire : la COM s'établit sans.""")
T(1581, """Absence : pas de télécommande arrière.""")
T(1591, """Sur l'éclairage clavier : la télécommande arrière commande l'éclairage du clavier.""")
T(1601, """Sur le klaxon : la télécommande arrière commande le klaxon du véhicule, par exemple pour signaler un appel reçu en l'absence de l'utilisateur.""")
T(1611, """Non validé : pas de fonction marche/arrêt particulière.""")
T(1621, """Mise en route automatique : le poste se met en marche de lui-même, par exemple avec le contact du véhicule.""")
T(1631, """Sous commande du bouton : le poste est mis en marche et arrêté par son bouton.""")
T(1641, """Recherche double veille (oui/non) : le poste surveille le canal préférentiel en plus des canaux scannés.""")
T(1651, """Pause double veille (oui/non) : le scanning fait une pause sur le canal préférentiel.""")
T(1661, """Présence à la mise sous tension (oui/non) : le scanning est en marche dès la mise sous tension.""")
T(1671, """Reprise du scanning en fin de COM (oui/non) : le scanning reprend à la fin d'une communication.""")
T(1681, """Arrêt du scanning par alternat (oui/non) : un appui sur l'alternat arrête le scanning.""")
T(1691, """Seuil MDC pour scanning, de 48 à 75 : niveau du signal à partir duquel le scanning s'arrête sur un canal.""")
T(1701, """Type de scanning :
Occupation canal : arrêt sur un canal occupé.
Appel sélectif : arrêt sur un canal où le poste reçoit un appel sélectif.""")
T(1811, """Séquence flotte : appel adressé à toute une flotte.
Avec des flottes dans le réseau, elle doit être compatible avec les séquences appel et état, sinon la programmation est refusée.
Ses tons sont effacés quand les flottes sont retirées du réseau.""")
T(1831, """Couleurs des menus, de la ligne d'aide, des listes et des alertes ; leur sauvegarde.""")
T(1841, """Couleurs des items non actifs des menus, des listes et de la ligne d'aide.
Flèches : choix, Entrée : validation, Esc : sortie sans modification.""")
T(1851, """Couleurs de l'item actif (en surbrillance) des menus, des listes et des listes de fichiers.
Flèches : choix, Entrée : validation.""")
T(1861, """Couleurs de la première lettre des items des menus et des listes, et des touches de la ligne d'aide.
Tapez la première lettre d'un item pour le choisir.""")
T(1871, """Couleurs des fenêtres d'alerte (erreur).
Flèches : choix, Entrée : validation, Esc : sortie sans modification.""")
T(1881, """Sauvegarde des couleurs dans le fichier COULEUR.3PX du répertoire courant ; elles reviennent au prochain démarrage.
"lecteur non pret" : le fichier ne peut pas être écrit ; l'ancien reste intact.""")
T(1891, """Impression de la personnalisation en cours.
Numéro de série : 6 chiffres, ou Esc pour n'en imprimer aucun.
"imprimante non prête" : allumez-la ou vérifiez le câble ; Esc abandonne.""")
T(1901, """Prog. défaut : le poste est d'abord lu et gardé dans sauvegardes/, puis il reprend sa programmation d'usine ; elle est relue et devient la personnalisation en cours (non sauvegardée).
Si la première lecture échoue, rien n'est restauré. Le poste a jusqu'à 10 secondes pour répondre ; sinon "Echec dans la liaison".""")
T(1961, """Absence : pas de suite de séquences en fin de COM.""")
T(1971, """Systèmatique : la suite "Emission en fin COM" est envoyée à chaque fin de communication.""")
T(1981, """Par appui sur touche HP : la suite "Emission en fin COM" est envoyée quand la communication est terminée par la touche HP.""")
T(1991, """Gestion touche OPTION en COM (oui/non) : la touche OPTION du poste est active pendant une communication.""")


def check():
    problems = []
    longest = {}
    for first, last in RANGES:
        longest[first] = max(longest.get(first, first), last)
    for first, last in longest.items():
        assert first in TOPICS, "no topic at line %d" % first
        assert last - first + 1 <= WINDOW_LINES, (first, last)
    for first, lines in TOPICS.items():
        assert first in longest, "topic at line %d has no range" % first
        room = longest[first] - first + 1
        if len(lines) > room:
            problems.append("topic %d: %d lines for %d" % (first, len(lines), room))
        for line in lines:
            assert len(line) <= WIDTH, line
            line.encode("cp437")
        shortest = min(l for f, l in RANGES if f == first) - first + 1
        assert any(lines[:shortest]), "topic %d shows nothing in its short range" % first
    assert not problems, "\n".join(problems)


def main(path):
    check()
    lines = [""] * LAST_LINE
    for first, text in TOPICS.items():
        for i, line in enumerate(text):
            lines[first - 1 + i] = line
    with open(path, "wb") as f:
        for line in lines:
            f.write(line.encode("cp437") + b"\r\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data/px3aide.hlp")
