#include "platform/error_text.h"

#include <cerrno>
#include <cstring>

namespace px3 {

std::string SystemErrorText(int error) {
  switch (error) {
    case ENOENT: return "fichier ou dossier absent";
    case ENOTDIR: return "un élément du chemin n'est pas un dossier";
    case EACCES:
    case EPERM: return "permission refusée";
    case EROFS: return "support en lecture seule";
    case ENOSPC: return "plus de place sur le support";
    case EDQUOT: return "quota dépassé";
    case EIO: return "erreur d'entrée-sortie";
    case EISDIR: return "c'est un dossier";
    case ENAMETOOLONG: return "nom trop long";
    case ELOOP: return "trop de liens symboliques";
    case EBUSY: return "occupé";
    case ENODEV:
    case ENXIO: return "périphérique absent";
    case EPIPE: return "liaison coupée";
    default: return std::strerror(error);
  }
}

}  // namespace px3
