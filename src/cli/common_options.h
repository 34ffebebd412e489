/*
 * Holds constants that the commands list in their usages. Each gives, in order, the long name, the
 * short name, the word standing for the value, and the help text. The completion script is
 * generated from the same entries: it treats an option as taking a value when that word is not
 * empty, and picks what to complete from the word itself. Renaming such a word here can therefore
 * change the completion as well as the help.
 */
#pragma once
// The options several commands take, said once for their help.
#include "cli/arguments.h"

namespace px3::cli {

// The options of the commands that talk to the set.
inline constexpr OptionUsage kWaitOption{"--attente", "", "S",
                                         "attend le poste S secondes au plus (de 1 à 86400 ; 60 "
                                         "par défaut)"};
inline constexpr OptionUsage kSerialOption{"--serie", "", "N",
                                           "le numéro de série à 6 chiffres du poste, pour le "
                                           "journal"};
// Bounds the silence during a transfer, where kWaitOption bounds the wait for the set beforehand.
// The range and default are only help text: changing them here doesn't change what is accepted.
inline constexpr OptionUsage kSilenceOption{"--silence", "", "S",
                                            "un transfert échoue après S secondes sans un octet "
                                            "du poste (de 1 à 86400 ; 30 par défaut)"};
inline constexpr OptionUsage kReplaceOption{"--remplacer", "", "",
                                            "SORTIE peut remplacer un fichier"};
inline constexpr OptionUsage kNoBackupOption{"--sans-sauvegarde", "", "",
                                             "ne garde pas ce que tient le poste avant de le "
                                             "changer"};
inline constexpr OptionUsage kJournalOption{"--journal", "", "URL",
                                            "le journal partagé (serveur PostgreSQL) ; par "
                                            "défaut celui de PX3_JOURNAL"};
// The word PORT is what makes the completion offer serial ports and sim.
inline constexpr OptionUsage kPortOption{"--port", "-p", "PORT",
                                         "le port série du poste, sim pour le poste simulé (px3 "
                                         "ports les liste) ; par défaut celui de PX3_SERIAL, "
                                         "sinon /dev/ttyS0"};
// Where the commands on files write.
inline constexpr OptionUsage kOutputOption{"--sortie", "-o", "SORTIE",
                                           "écrit dans SORTIE (- : la sortie standard) ; par "
                                           "défaut la sortie standard"};

}  // namespace px3::cli
