/*
 * Maps an errno value to a short French phrase, falling back to the bare number for values without
 * one. The literals stay in UTF-8, without _cp, since they go to standard error and not to screen
 * cells. Phrases start in lower case and have no full stop, so a caller can put them after its own
 * words and a colon, as RealClock does.
 */
#include "platform/text/error_text.h"

#include <sys/resource.h>

#include <cerrno>

namespace px3 {
namespace {

// The file size limit of the process (ulimit -f), in words.
std::string FileSizeLimitText() {
  rlimit limit{};
  // Empty when the limit cannot be read or there is none, so the caller's phrase stands alone.
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return {};
  // rlim_cur is the soft limit, the one the kernel enforces. With 1048576, the whole message ends
  // in "(limite de taille des fichiers : 1048576 octets)".
  return " (limite de taille des fichiers : " + std::to_string(limit.rlim_cur) + " octets)";
}

}  // namespace

// Takes the number as an argument and never reads errno, so the caller must pass errno before
// another call can change it.
std::string SystemErrorText(int error) {
  switch (error) {
    case ENOENT: return "fichier ou dossier absent";
    case ENOTDIR: return "un élément du chemin n'est pas un dossier";
    case EACCES:
    case EPERM: return "permission refusée";
    case EROFS: return "support en lecture seule";
    case ENOSPC: return "plus de place sur le support";
    case EDQUOT: return "quota dépassé";
    // The limit is read when the message is built, not when the write failed. The getrlimit call
    // may itself change errno.
    case EFBIG: return "fichier trop grand" + FileSizeLimitText();
    case EIO: return "erreur d'entrée-sortie";
    case EISDIR: return "c'est un dossier";
    case ENAMETOOLONG: return "nom trop long";
    case ELOOP: return "trop de liens symboliques";
    case EBUSY: return "occupé";
    case ENODEV:
    case ENXIO: return "périphérique absent";
    case EPIPE: return "liaison coupée";
    case EEXIST: return "le fichier existe déjà";
    case ENOTEMPTY: return "dossier non vide";
    case EXDEV: return "pas sur le même support";
    case ETXTBSY: return "fichier en cours d'utilisation";
    case EMFILE:
    case ENFILE: return "trop de fichiers ouverts";
    case ENOMEM: return "mémoire insuffisante";
    // On Linux EWOULDBLOCK has the same value; a case of its own would be a duplicate label and
    // not compile.
    case EAGAIN: return "ressource momentanément indisponible";
    case EINTR: return "interrompu";
    case EINVAL: return "argument invalide";
    case EBADF: return "descripteur de fichier invalide";
    case ENOTTY: return "ce n'est pas un terminal";
    case ETIMEDOUT: return "délai dépassé";
    case ECONNREFUSED: return "connexion refusée";
    case ENOEXEC: return "ce n'est pas un programme";
    case E2BIG: return "liste d'arguments trop longue";
    // ENOTSUP is this same number on Linux, so it gets this phrase too.
    case EOPNOTSUPP: return "opération non prise en charge";
    case ESTALE: return "fichier réseau périmé";
    case EHOSTUNREACH:
    case ENETUNREACH: return "réseau inaccessible";
    case EMLINK: return "trop de liens";
    case ESPIPE: return "position impossible dans un tube";
    case EOVERFLOW: return "valeur trop grande";
    case ENOLCK: return "verrou impossible";
    case EFAULT: return "adresse incorrecte";
    case ECHILD: return "pas de processus fils";
    case ESRCH: return "processus absent";
    case EDEADLK: return "interblocage évité";
    case ENOSYS: return "fonction absente du système";
    case ENOTCONN: return "non connecté";
    case ECONNRESET: return "connexion réinitialisée";
    case ECONNABORTED: return "connexion abandonnée";
    case ENETDOWN: return "réseau hors service";
    case EADDRINUSE: return "adresse déjà utilisée";
    case ENOTSOCK: return "ce n'est pas une prise réseau";
    case EPROTO: return "erreur de protocole";
    case ENOBUFS: return "plus de tampons disponibles";
    case ENOMEDIUM: return "aucun support dans le lecteur";
    case EMEDIUMTYPE: return "mauvais type de support";
    case ERANGE: return "résultat hors limites";
    case ECANCELED: return "opération annulée";
    case EILSEQ: return "suite d'octets invalide";
    // Keeps the number so that an unlisted error can still be looked up; 0 also lands here, as
    // "erreur du système n° 0".
    default: return "erreur du système n° " + std::to_string(error);
  }
}

}  // namespace px3
