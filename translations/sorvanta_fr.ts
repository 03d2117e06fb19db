<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>CMorvaneDlg</name>
    <message>
        <source>Can not find help file!</source>
        <translation>Le fichier d’aide est introuvable !</translation>
    </message>
    <message>
        <source>Adding files...</source>
        <translation>Ajout des fichiers…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Adding files... %1 of %2</source>
        <translation>Ajout des fichiers… %1 sur %2</translation>
    </message>
</context>
<context>
    <name>FailureReason</name>
    <message>
        <source>stopped before it started</source>
        <translation>arrêtée avant de commencer</translation>
    </message>
    <message>
        <source>no audio stream</source>
        <translation>aucun flux audio</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>its video stream cannot be decoded</source>
        <translation>son flux vidéo ne peut pas être décodé</translation>
    </message>
    <message>
        <source>no audio in the clip range</source>
        <translation>aucun son dans l’extrait</translation>
    </message>
    <message>
        <source>the output codec is not MP3 or WMA</source>
        <translation>le codec de sortie n’est ni MP3 ni WMA</translation>
    </message>
    <message>
        <source>its length is unknown</source>
        <translation>sa durée est inconnue</translation>
    </message>
    <message>
        <source>not a media file FFmpeg can read</source>
        <translation>pas un fichier multimédia que FFmpeg sait lire</translation>
    </message>
</context>
<context>
    <name>OutputFolderBox</name>
    <message>
        <source>The folder that you selected does not exist. Please specify a different folder!</source>
        <translation>Le dossier choisi n’existe pas. Veuillez indiquer un autre dossier !</translation>
    </message>
    <message>
        <source>Please select output folder:</source>
        <translation>Veuillez choisir le dossier de sortie :</translation>
    </message>
    <message>
        <source>The output folder name is invalid!</source>
        <translation>Le nom du dossier de sortie n’est pas valide !</translation>
    </message>
</context>
<context>
    <name>ProgramOptions</name>
    <message>
        <source>Usage: sorvanta [FILE...]
Converts the sound of audio and video files to MP3 or WMA. Each FILE is added to the task list.

  -h, --help     show this text
  -v, --version  show the version
</source>
        <translation>Utilisation : sorvanta [FICHIER...]
Convertit le son de fichiers audio et vidéo en MP3 ou WMA. Chaque FICHIER est ajouté à la liste des tâches.

  -h, --help     afficher ce texte
  -v, --version  afficher la version
</translation>
    </message>
</context>
<context>
    <name>RunController</name>
    <message>
        <source>Please add video files!</source>
        <translation>Veuillez ajouter des fichiers !</translation>
    </message>
    <message>
        <source>Please select at least one task to convert!</source>
        <translation>Veuillez choisir au moins une tâche à convertir !</translation>
    </message>
    <message>
        <source>Merge is effective when two or more files are chosen!</source>
        <translation>La fusion n’agit que si deux fichiers ou plus sont choisis !</translation>
    </message>
    <message>
        <source>%1   %2% has completed</source>
        <translation>%1   %2 % effectués</translation>
    </message>
    <message>
        <source>%1 Task Completed / Total %2 Task(s)</source>
        <translation>%1 tâche(s) terminée(s) / %2 tâche(s) au total</translation>
    </message>
</context>
<context>
    <name>TaskList</name>
    <message>
        <source>Source file</source>
        <translation>Fichier source</translation>
    </message>
    <message>
        <source>Start time</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>End time</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>Output format</source>
        <translation>Format de sortie</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source> Ready</source>
        <translation> Prêt</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Failure</source>
        <translation>Échec</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Arrêté</translation>
    </message>
</context>
</TS>
