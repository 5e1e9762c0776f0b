# SPDX-License-Identifier: GPL-3.0-or-later
"""The corrections that tools/make_lists.py makes to the name-day sources, as tables.

Every row must find what it corrects in its source, or the conversion stops.
"""

# --- Corrections ------------------------------------------------------------------------

# Rows the source lacks: (code, month, day, name, the name it goes before).
ADDED_ROWS = [
    # The source's line for 3.17 is "C'est la St Patrick !", a fourth form of greeting that
    # the extraction did not take, so only Patrice was left.
    ("FR", 3, 17, "Patrick", "Patrice"),
]

# Leap-year positions: in Denmark the leap day is 2.24, and in leap years the names of 2.24
# to 2.28 each move one day later. The source gives both positions every year, so every
# name of those days would show twice; the lists hold the common-year calendar.
LEAP_YEAR_ROWS = [
    # (code, month, day, name)
    ("DK", 2, 25, "Mattias"),
    ("DK", 2, 26, "Victorinus"),
    ("DK", 2, 27, "Inger"),
    ("DK", 2, 28, "Leander"),
    ("DK", 2, 29, "Øllegaard"),
]

# How the names of the days round a leap day move in a leap year; said in NOTICE. The
# Hungarian source already holds the common-year calendar.
LEAP_YEAR_NOTES = {
    "DK": "the leap day is 2.24; in a leap year the names of 2.24-2.28 (Mattias; "
          "Victorinus; Inger; Leander; Øllegaard) move one day later, to 2.25-2.29.",
    "HU": "the leap day is 2.24, which has no name day; in a leap year the names of "
          "2.24-2.28 (Mátyás; Géza; Edina; Ákos, Bátor; Elemér) move one day later, to "
          "2.25-2.29.",
}

# Rows of the Austrian saints' calendar that name a feast or a holiday, not a name people
# bear: (code, month, day, row as in the source).
FEAST_ROWS = [
    ("AT", 1, 1, "Neujahr"),
    ("AT", 1, 6, "Heilige 3 Könige"),
    ("AT", 1, 11, "Taufe Jesu"),
    ("AT", 1, 25, "Pauli Bekehrung"),
    ("AT", 2, 2, "Mariä Lichtmess"),
    ("AT", 2, 22, "Petri Stuhlfeier"),
    ("AT", 3, 25, "Verkündung des Herrn"),
    ("AT", 7, 2, "Mariä, Heimsuchung"),
    ("AT", 8, 6, "Christi Verklärung"),
    ("AT", 8, 15, "Mariä Himmelfahrt"),
    ("AT", 9, 8, "Mariä Geburt"),
    ("AT", 9, 14, "Kreuz-Erhöhung"),
    ("AT", 10, 2, "Schutzengelfest"),
    ("AT", 10, 26, "Nationalfeiertag"),
    ("AT", 11, 1, "Allerheiligen"),
    ("AT", 11, 2, "Allerseelen"),
    ("AT", 12, 8, "Mariä Empfängnis"),
    ("AT", 12, 24, "Heiliger Abend"),
    ("AT", 12, 25, "Christtag"),
    ("AT", 12, 28, "Unschuldige, Kinder"),
]

# Feasts named after the saint whose name day they are: (code, month, day, row, name).
FEAST_NAMES = [
    ("AT", 12, 26, "Stefanitag", "Stefan"),  # St. Stephen's day, Stefan's name day
]

# Two names written as one, a comma missing: (code, month, day, piece, the pieces it is).
JOINED_NAMES = [
    ("AT", 4, 6, "Sixtus I. Cölestin", ["Sixtus I.", "Cölestin"]),  # two popes
    ("AT", 4, 18, "Aja Apollonius", ["Aja", "Apollonius"]),
    ("AT", 6, 29, "Paul Judith", ["Paul", "Judith"]),
]

# Pieces that are a saint's title, standing after the saint's name as if they were a name
# of their own: (code, month, day, piece).
TITLE_PIECES = [
    ("AT", 3, 19, "Nährv. Jesu"),  # Nährvater Jesu, of Josef
    ("AT", 4, 25, "Ev."),          # Evangelist, of Markus
    ("AT", 7, 25, "Ap."),          # Apostel, of Jakob
    ("AT", 10, 28, "Thadd."),      # Thaddäus, the byname of Judas
]

# Rows that are not names at all: (code, month, day, row as in the source, why).
NOT_NAME_ROWS = [
    # The source took the link texts of a page about St Remi (Remigius of Reims, who
    # baptised Clovis I in 496) for names of his day.
    ("NO", 10, 1, "Reims", "a town, a link text of the source's page on St Remi"),
    ("NO", 10, 1, "Klodvig I", "a king, a link text of the source's page on St Remi"),
    ("NO", 10, 1, "496", "a year, a link text of the source's page on St Remi"),
    ("NO", 10, 1, "Klosterkirken Saint-Remi",
     "a church, a link text of the source's page on St Remi"),
    # Names the Greek source cut short, whose full form is not certain.
    ("GR", "O", -6, "Πάγκαλο", "cut short in the source (Πάγκαλος or Πάγκαλη)"),
    ("GR", "O", -3, "Αλήθει", "cut short in the source, the full name not certain"),
    ("GR", "O", 2, "Λαμπροτρίτ", "cut short in the source, and Λαμπροτρίτη is the name of "
     "the day, not of a person"),
    ("GR", "O", 3, "Θεοχάρη", "cut short in the source (Θεοχάρης or Θεοχάρη), not certain"),
    ("GR", "O", 14, "Μυροφόρ", "cut short in the source, the full name not certain"),
    ("GR", "O", 21, "Βηθεσδ", "cut short in the source (the pool of Bethesda), the full name "
     "not certain"),
]

# Rows that hold names among other things (a feast, wiki markup, the words of a greeting,
# a spelling variant written in brackets): (code, month, day, row, the names it holds, why).
NAMES_ONLY = [
    ("NO", 8, 31, "Ariel (navn)_Ariel", ["Ariel"], "the title of a wiki page"),
    # Cut short in the Greek source; the feast says which name it is: the bay (δάφνη) of
    # Palm Sunday, the cloud (νεφέλη) of the Ascension.
    ("GR", "O", -7, "Δάφν", ["Δάφνη"], "cut short in the source"),
    ("GR", "O", 39, "Νεφέλ", ["Νεφέλη"], "cut short in the source"),
    ("CZ", 1, 6, "Melichar a Baltazar (Tři králové)", ["Melichar", "Baltazar"],
     "the feast of the Three Kings left out"),
    ("CZ", 11, 2, "Tobiáš / ''Památka zesnulých''", ["Tobiáš"],
     "All Souls' Day and its wiki markup left out"),
    ("FR", 2, 18, "Bernadette et aux Nadine", ["Bernadette", "Nadine"],
     "the words of the greeting sentence left out"),
    ("FR", 8, 27, "Monique et aux Joseph", ["Monique", "Joseph"],
     "the words of the greeting sentence left out"),
    ("FR", 1, 12, "Ailred (Aelred, Eilred, Elred)", ["Ailred", "Aelred", "Eilred", "Elred"],
     "the variants in brackets are names of their own"),
    ("FR", 3, 3, "Guénolé (Gwénolé)", ["Guénolé", "Gwénolé"],
     "the variant in brackets is a name of its own"),
    ("FR", 10, 28, "Simone (Simonne)", ["Simone", "Simonne"],
     "the variant in brackets is a name of its own"),
    ("FR", 11, 29, "Sernin (Cernin)", ["Sernin", "Cernin"],
     "the variant in brackets is a name of its own"),
    ("DE", 2, 14, "Cyril(l)", ["Cyril", "Cyrill"], "both spellings are names"),
    ("DE", 3, 18, "Cyril(l)", ["Cyril", "Cyrill"], "both spellings are names"),
    ("DE", 6, 27, "Cyril(l)", ["Cyril", "Cyrill"], "both spellings are names"),
]

# Lists that join the two names of a day with the word for "and" ("Ilona a Sebastian"):
# code to that word. Each such piece is read as its two names.
AND_WORDS = {"CZ": "a"}

# Pieces that do not read as names and are kept all the same: (code, month, day, piece).
KEPT_TEXTS = {
    # The day of all names that are not in the calendar; NOTICE says so.
    ("LV", 5, 22, "Visu neparasto un kalendāros neierakstīto vārdu diena"),
}

# Greek names of more than one syllable carry an accent. Where the source lost it from a
# capital vowel (Αννα), it goes back on that capital (Άννα); the names below lost it from
# a small letter, and are given as they are spelt: (name as in the source, name).
GREEK_ACCENTS = {
    "Γεροντιος": "Γερόντιος",
    "Αγνω": "Αγνώ",  # the nymph Hagno; the names in -ώ carry the accent on it
    "Τιμος": "Τίμος",
    "Ζωϊτσα": "Ζωίτσα",  # the diaeresis stands for the accent that goes on the ι
    "Δεσποινα": "Δέσποινα",
    "Κασια": "Κασία",
    "Κασσια": "Κασσία",
    "Μαρια": "Μαρία",
    "Μιχαηλ": "Μιχαήλ",
    "Νικολετα": "Νικολέτα",
    "Πατριτσα": "Πατρίτσα",
    "Ροζαλια": "Ροζαλία",
    "Ρωμανος": "Ρωμανός",
}
GREEK_CODES = {"GR"}

# Misspellings: (code, month, day, word as in the source, word as it is spelt).
SPELLING = [
    ("HU", 3, 29, "Aguszta", "Auguszta"),
    ("AT", 3, 17, "Getrud", "Gertrud"),
    ("AT", 3, 19, "Josev", "Josef"),
    ("AT", 9, 9, "Grogonius", "Gorgonius"),
    ("AT", 10, 17, "Ignatuis", "Ignatius"),
]

# The Austrian source names saints, as "Raimund v. P." (of Peñafort), "Gregor X.",
# "Johannes der Täufer", "Johannes Bosco": a name followed by bynames, places, numbers and
# abbreviations. People bear the name alone, so each piece is cut to its first word; a
# double name that people bear as one stays whole.
FIRST_NAME_ONLY = {"AT"}
DOUBLE_NAMES = {("AT", "Maria Magdalena")}

# Invented people; any likeness to real persons is chance.
# A name the source gives on several dates keeps one of them (a names text is its entry's key).
# The first date is kept, except for these names, whose best-known saint is celebrated on a
# later date: Nikolaus of Myra, John the Baptist, the apostle Andrew, and so on.
PRINCIPAL_DATES = {
    ("AT", "Johannes"): (6, 24),
    ("AT", "Nikolaus"): (12, 6),
    ("AT", "Andreas"): (11, 30),
    ("AT", "Katharina"): (11, 25),
    ("AT", "Elisabeth"): (11, 19),
    ("AT", "Theresia"): (10, 15),
    ("AT", "Antonius"): (6, 13),
    ("AT", "Augustin"): (8, 28),
    ("AT", "Hieronymus"): (9, 30),
    ("AT", "Heinrich"): (7, 13),
    ("AT", "Eduard"): (10, 13),
    ("AT", "Vinzenz"): (9, 27),
    ("AT", "Gregor"): (9, 3),
}

BIRTHDAYS = [
    (1, 14, "Alma Petersen", 1952),
    (2, 3, "Jonas Berg", 1987),
    (3, 7, "John Smith", 1965),
    (3, 29, "Klara Nyström", 1991),
    (4, 18, "Mateo Rossi", 1979),
    (5, 2, "Ingrid Halvorsen", 1948),
    (6, 21, "Lukas Brenner", 2001),
    (7, 9, "Sofie Dahl", 1995),
    (8, 30, "Émile Laurent", 1960),
    (10, 12, "Greta Lindholm", 1983),
    (11, 5, "Paul Novak", 1974),
    (12, 24, "Eva Sommer", 1969),
]
