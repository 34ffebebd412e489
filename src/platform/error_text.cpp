#include "platform/error_text.h"

#include <cerrno>

namespace px3 {

std::string SystemErrorText(int error) {
  switch (error) {
    case 0: return "pas d'erreur";
    case ENOENT: return "fichier ou dossier absent";
    case ENOTDIR: return "un élément du chemin n'est pas un dossier";
    case EACCES:
    case EPERM: return "permission refusée";
    case EROFS: return "support en lecture seule";
    case ENOSPC: return "plus de place sur le support";
    case EDQUOT: return "quota dépassé";
    case EFBIG: return "fichier trop grand";
    case EIO: return "erreur d'entrée-sortie";
    case EISDIR: return "c'est un dossier";
    case ENAMETOOLONG: return "nom trop long";
    case ELOOP: return "trop de liens symboliques";
    case EBUSY: return "occupé";
    case ETXTBSY: return "fichier en cours d'utilisation";
    case ENODEV:
    case ENXIO: return "périphérique absent";
    case EPIPE: return "liaison coupée";
    case EAGAIN: return "occupé pour l'instant, réessayez";
    case EINTR: return "interrompu par un signal";
    case ENOMEM: return "mémoire insuffisante";
    case EMFILE:
    case ENFILE: return "trop de fichiers ouverts";
    case EEXIST: return "existe déjà";
    case ENOTEMPTY: return "dossier non vide";
    case EXDEV: return "pas sur le même support";
    case EMLINK: return "trop de liens";
    case EINVAL: return "argument refusé par le système";
    case EBADF: return "descripteur de fichier incorrect";
    case ENOTTY: return "ce n'est pas un terminal ni une ligne série";
    case ESPIPE: return "position impossible dans un tube";
    case EOVERFLOW: return "valeur trop grande";
    case ENOLCK: return "verrou impossible";
    case ETIMEDOUT: return "délai dépassé";
    case EFAULT: return "adresse incorrecte";
    case ENOEXEC: return "programme non exécutable";
    case E2BIG: return "liste d'arguments trop longue";
    case ECHILD: return "pas de processus fils";
    case ESRCH: return "processus absent";
    case EDEADLK: return "interblocage évité";
    case ENOSYS: return "fonction absente du système";
    case EOPNOTSUPP: return "opération non prise en charge";
    case ESTALE: return "fichier réseau périmé";
    case ENOTCONN: return "non connecté";
    case ECONNREFUSED: return "connexion refusée";
    case ECONNRESET: return "connexion réinitialisée";
    case ECONNABORTED: return "connexion abandonnée";
    case EHOSTUNREACH:
    case ENETUNREACH: return "réseau injoignable";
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
    default: return "erreur système " + std::to_string(error);
  }
}

}  // namespace px3
