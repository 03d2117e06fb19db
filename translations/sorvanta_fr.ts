<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>CAVConvertDlg</name>
    <message>
        <source>Current File Converting:</source>
        <translation>Fichier en cours :</translation>
    </message>
    <message>
        <source>Total Progress:</source>
        <translation>Progression totale :</translation>
    </message>
    <message>
        <source>Shut down computer when conversion completed</source>
        <translation>Éteindre l’ordinateur à la fin de la conversion</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêt</translation>
    </message>
    <message>
        <source>Stop converting</source>
        <translation>Arrêter la conversion</translation>
    </message>
    <message>
        <source>Stopping...</source>
        <translation>Arrêt en cours…</translation>
    </message>
    <message>
        <source>Converting...</source>
        <translation>Conversion en cours…</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
    <message>
        <source>Go on converting</source>
        <translation>Reprendre la conversion</translation>
    </message>
    <message>
        <source>Hold every file being converted</source>
        <translation>Suspendre tous les fichiers en cours</translation>
    </message>
    <message>
        <source>Current file</source>
        <translation>Fichier en cours</translation>
    </message>
    <message>
        <source>Total progress</source>
        <translation>Progression totale</translation>
    </message>
</context>
<context>
    <name>CAbout</name>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Support:</source>
        <translation>Assistance :</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Help page</source>
        <translation>Page d’aide</translation>
    </message>
    <message>
        <source>Licences and credits</source>
        <translation>Licences et remerciements</translation>
    </message>
    <message>
        <source>Credits:</source>
        <translation>Crédits :</translation>
    </message>
</context>
<context>
    <name>CClipDialog</name>
    <message>
        <source>Clip — %1</source>
        <translation>Extrait — %1</translation>
    </message>
    <message>
        <source>&amp;Set Begin Time</source>
        <translation>Définir le &amp;début</translation>
    </message>
    <message>
        <source>Set Begin Time</source>
        <translation>Définir le début</translation>
    </message>
    <message>
        <source>&amp;Set End Time</source>
        <translation>Définir la &amp;fin</translation>
    </message>
    <message>
        <source>Set End Time</source>
        <translation>Définir la fin</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>&amp;Réinitialiser</translation>
    </message>
    <message>
        <source>Reset Time</source>
        <translation>Réinitialiser le temps</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Where the preview plays; move it to seek</source>
        <translation>Endroit de la lecture ; le déplacer pour y aller</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêt</translation>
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
        <source>Cut time</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>&amp;Add as new task</source>
        <translation>&amp;Ajouter en tâche</translation>
    </message>
    <message>
        <source>Add the marked range as a new task of this file, below this one, and mark the next range</source>
        <translation>Ajouter la plage marquée comme nouvelle tâche de ce fichier, sous celle-ci, et marquer la plage suivante</translation>
    </message>
    <message>
        <source>&amp;Find silences</source>
        <translation>Trouver les &amp;silences</translation>
    </message>
    <message>
        <source>Find the silences of the marked range (below -50 dB for 2 s or more) in the waveform and propose a cut in each</source>
        <translation>Trouver les silences de la plage marquée (sous -50 dB pendant 2 s ou plus) dans la forme d&apos;onde et proposer une coupe dans chacun</translation>
    </message>
    <message>
        <source>Add &amp;parts as tasks</source>
        <translation>Ajouter les &amp;parties</translation>
    </message>
    <message>
        <source>Add each part between the cuts as a new task of this file, leaving the silences out</source>
        <translation>Ajouter chaque partie entre les coupes comme nouvelle tâche de ce fichier, sans les silences</translation>
    </message>
    <message>
        <source>No sound above the silence</source>
        <translation>Aucun son au-dessus du silence</translation>
    </message>
    <message>
        <source>No silence of 2 s or more: one part</source>
        <translation>Aucun silence de 2 s ou plus : une partie</translation>
    </message>
    <message>
        <source>Cuts: %1, parts: %2</source>
        <translation>Coupes : %1, parties : %2</translation>
    </message>
    <message>
        <source>Parts added as tasks: %1</source>
        <translation>Parties ajoutées en tâches : %1</translation>
    </message>
    <message>
        <source>Cuts at pauses of 2 s or more</source>
        <translation>Coupes aux pauses de 2 s ou plus</translation>
    </message>
</context>
<context>
    <name>CClipPictureArea</name>
    <message>
        <source>Reading the sound...</source>
        <translation>Lecture du son…</translation>
    </message>
    <message>
        <source>Each dark band is a silence the parts leave out. Click one to select it, drag it to move the cut, press Delete or right-click it to drop the cut</source>
        <translation>Chaque bande sombre est un silence que les parties laissent de côté. Cliquez pour la choisir, faites-la glisser pour déplacer la coupe, Suppr ou un clic droit retire la coupe</translation>
    </message>
</context>
<context>
    <name>CFileInfomation</name>
    <message>
        <source>unknown</source>
        <translation>inconnue</translation>
    </message>
    <message>
        <source>%1 LUFS, range %2 LU, peak %3 dBTP</source>
        <translation>%1 LUFS, plage %2 LU, crête %3 dBTP</translation>
    </message>
    <message>
        <source>Loudness:</source>
        <translation>Sonie :</translation>
    </message>
    <message>
        <source>measuring...</source>
        <translation>mesure en cours…</translation>
    </message>
    <message>
        <source>File Information</source>
        <translation>Informations sur le fichier</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Vidéo</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>File Name:</source>
        <translation>Nom :</translation>
    </message>
    <message>
        <source>Media Length:</source>
        <translation>Durée :</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Résolution :</translation>
    </message>
    <message>
        <source>Frame Rate:</source>
        <translation>Images/s :</translation>
    </message>
    <message>
        <source>Bit Rate:</source>
        <translation>Débit :</translation>
    </message>
    <message>
        <source>Samples:</source>
        <translation>Fréquence :</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>Canaux :</translation>
    </message>
    <message>
        <source>1 Channel Mono</source>
        <translation>1 canal mono</translation>
    </message>
    <message>
        <source>2 Channel stereo</source>
        <translation>2 canaux stéréo</translation>
    </message>
    <message>
        <source>6 Channel stereo</source>
        <translation>6 canaux</translation>
    </message>
</context>
<context>
    <name>CLoudness</name>
    <message>
        <source>Loudness</source>
        <translation>Sonie</translation>
    </message>
    <message>
        <source>The original sound is copied as it is, so it cannot be normalised.</source>
        <translation>Le son d’origine est copié tel quel : il ne peut donc pas être normalisé.</translation>
    </message>
    <message>
        <source>ReplayGain tags:</source>
        <translation>ReplayGain :</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Track gain</source>
        <translation>Gain de piste</translation>
    </message>
    <message>
        <source>Track and album gain (all checked files are one album)</source>
        <translation>Gain de piste et d’album (tous les fichiers cochés forment un album)</translation>
    </message>
    <message>
        <source>Normalise to:</source>
        <translation>Normaliser à :</translation>
    </message>
    <message>
        <source>-16 LUFS (portable)</source>
        <translation>-16 LUFS (appareils portables)</translation>
    </message>
    <message>
        <source>-23 LUFS (broadcast)</source>
        <translation>-23 LUFS (radiodiffusion)</translation>
    </message>
    <message>
        <source>Another value</source>
        <translation>Autre valeur</translation>
    </message>
    <message>
        <source> LUFS</source>
        <translation> LUFS</translation>
    </message>
    <message>
        <source>Peaks stay at or below -1 dBTP; tags are written against -18 LUFS.</source>
        <translation>Les crêtes restent à -1 dBTP au plus ; les étiquettes sont calculées par rapport à -18 LUFS.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Target loudness</source>
        <translation>Sonie cible</translation>
    </message>
</context>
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
    <message>
        <source>File:%1 is invalid! (%2)</source>
        <translation>Fichier : %1 n’est pas valide ! (%2)</translation>
    </message>
    <message>
        <source>A conversion is running. Stop it and close Sorvanta?</source>
        <translation>Une conversion est en cours. L’arrêter et fermer Sorvanta ?</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Start Converting</source>
        <translation>Lancer la conversion</translation>
    </message>
    <message>
        <source>Add File</source>
        <translation>Ajouter un fichier</translation>
    </message>
    <message>
        <source>Clip Video</source>
        <translation>Choisir un extrait</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Tout retirer</translation>
    </message>
    <message>
        <source>Set output files</source>
        <translation>Choisir le dossier de sortie</translation>
    </message>
    <message>
        <source>Open output files</source>
        <translation>Ouvrir le dossier de sortie</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Conversion Settings</source>
        <translation>Réglages de conversion</translation>
    </message>
    <message>
        <source> Merge into a file</source>
        <translation> Réunir en un seul fichier</translation>
    </message>
    <message>
        <source>File Information</source>
        <translation>Informations sur le fichier</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>Tâches</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Output folder</source>
        <translation>Dossier de sortie</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Clip</source>
        <translation>Extrait</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Vider</translation>
    </message>
    <message>
        <source>File Info</source>
        <translation>Infos fichier</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convertir</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Réunir</translation>
    </message>
    <message>
        <source>audio converter</source>
        <translation>convertisseur audio</translation>
    </message>
    <message>
        <source>Drop audio or video files here</source>
        <translation>Déposez ici des fichiers audio ou vidéo</translation>
    </message>
    <message>
        <source>or click Add to choose them</source>
        <translation>ou cliquez sur Ajouter pour les choisir</translation>
    </message>
    <message>
        <source>Profile:</source>
        <translation>Profil :</translation>
    </message>
    <message>
        <source>Output:</source>
        <translation>Sortie :</translation>
    </message>
    <message>
        <source>Sorvanta...</source>
        <translation>Sorvanta…</translation>
    </message>
    <message>
        <source>File:%1 invalid!</source>
        <translation>Fichier : %1 non valide !</translation>
    </message>
    <message>
        <source>Clip...</source>
        <translation>Extrait…</translation>
    </message>
    <message>
        <source>File Information...</source>
        <translation>Informations sur le fichier…</translation>
    </message>
    <message>
        <source>Output rules</source>
        <translation>Règles de sortie</translation>
    </message>
    <message>
        <source>Add the media files of a folder</source>
        <translation>Ajouter les fichiers multimédias d’un dossier</translation>
    </message>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>Le dossier %1 n’existe pas.</translation>
    </message>
    <message>
        <source>Add Files...</source>
        <translation>Ajouter des fichiers…</translation>
    </message>
    <message>
        <source>Add Folder...</source>
        <translation>Ajouter un dossier…</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
    <message>
        <source>1 file that is not audio was left out</source>
        <translation>1 fichier qui n&apos;est pas audio a été ignoré</translation>
    </message>
    <message>
        <source>%1 files that are not audio were left out</source>
        <translation>%1 fichiers qui ne sont pas audio ont été ignorés</translation>
    </message>
    <message>
        <source>the sound as it is</source>
        <translation>le son tel quel</translation>
    </message>
    <message>
        <source>%1 kbps</source>
        <translation>%1 kbit/s</translation>
    </message>
    <message>
        <source>quality %1</source>
        <translation>qualité %1</translation>
    </message>
    <message>
        <source>%1 Hz</source>
        <translation>%1 Hz</translation>
    </message>
    <message>
        <source>mono</source>
        <translation>mono</translation>
    </message>
    <message>
        <source>stereo</source>
        <translation>stéréo</translation>
    </message>
    <message>
        <source>normalised to %1 LUFS</source>
        <translation>normalisé à %1 LUFS</translation>
    </message>
    <message>
        <source>ReplayGain tags</source>
        <translation>tags ReplayGain</translation>
    </message>
    <message>
        <source>the library&apos;s own, in its folders</source>
        <translation>ceux de la bibliothèque, dans ses dossiers</translation>
    </message>
    <message>
        <source>the pattern %1</source>
        <translation>le modèle %1</translation>
    </message>
    <message>
        <source>A sync is running. Stop it and close Sorvanta?</source>
        <translation>Une synchronisation est en cours. L’arrêter et fermer Sorvanta ?</translation>
    </message>
    <message>
        <source>Sync a Library...</source>
        <translation>Synchroniser une bibliothèque…</translation>
    </message>
    <message>
        <source>silence trimmed</source>
        <translation>silences retirés</translation>
    </message>
</context>
<context>
    <name>COutputRules</name>
    <message>
        <source>Output rules</source>
        <translation>Règles de sortie</translation>
    </message>
    <message>
        <source>Where:</source>
        <translation>Où :</translation>
    </message>
    <message>
        <source>In the output folder</source>
        <translation>Dans le dossier de sortie</translation>
    </message>
    <message>
        <source>Next to each source file</source>
        <translation>À côté de chaque fichier source</translation>
    </message>
    <message>
        <source>Under the output folder, the source folders mirrored</source>
        <translation>Sous le dossier de sortie, les dossiers source reproduits</translation>
    </message>
    <message>
        <source>Mirror below:</source>
        <translation>Reproduire sous :</translation>
    </message>
    <message>
        <source>the dropped folder, or the common folder of the files</source>
        <translation>le dossier déposé, ou le dossier commun des fichiers</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nom :</translation>
    </message>
    <message>
        <source>The source file&apos;s name</source>
        <translation>Nom du fichier</translation>
    </message>
    <message>
        <source>A pattern of tags</source>
        <translation>Un modèle d’étiquettes</translation>
    </message>
    <message>
        <source>Fields: {artist} {albumartist} {album} {title} {track} {track:02} {disc} {year} {genre} {filename} {part} (a part&apos;s number among the parts of its file); a &quot;/&quot; makes a subfolder.</source>
        <translation>Champs : {artist} {albumartist} {album} {title} {track} {track:02} {disc} {year} {genre} {filename} {part} (le numéro d’une partie parmi les parties de son fichier) ; un « / » crée un sous-dossier.</translation>
    </message>
    <message>
        <source>Missing tag:</source>
        <translation>Tag absent :</translation>
    </message>
    <message>
        <source>Names Windows takes (USB sticks, phones)</source>
        <translation>Noms compatibles Windows</translation>
    </message>
    <message>
        <source>Existing files:</source>
        <translation>Existants :</translation>
    </message>
    <message>
        <source>Keep both: the new output is named name(0)</source>
        <translation>Garder les deux : le nouveau fichier s’appelle nom(0)</translation>
    </message>
    <message>
        <source>Skip the task: convert only what is missing</source>
        <translation>Ignorer la tâche : convertir seulement ce qui manque</translation>
    </message>
    <message>
        <source>Preview of the next run:</source>
        <translation>Aperçu de la prochaine conversion :</translation>
    </message>
    <message>
        <source>Source file</source>
        <translation>Fichier source</translation>
    </message>
    <message>
        <source>Output file</source>
        <translation>Fichier de sortie</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Remarque</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>The name pattern is not usable: %1</source>
        <translation>Le modèle de nom n’est pas utilisable : %1</translation>
    </message>
    <message>
        <source>Skipped: it exists</source>
        <translation>Ignorée : existe déjà</translation>
    </message>
    <message>
        <source>The name exists: a new name</source>
        <translation>Le nom existe : un nouveau nom</translation>
    </message>
    <message>
        <source>A task above has this name</source>
        <translation>Une tâche plus haut porte ce nom</translation>
    </message>
    <message>
        <source>Name pattern</source>
        <translation>Modèle de nom</translation>
    </message>
    <message>
        <source>Covers from the folder</source>
        <translation>Pochettes du dossier</translation>
    </message>
    <message>
        <source>A file without a picture of its own gets its folder&apos;s cover.jpg, folder.jpg or front.jpg (or .png)</source>
        <translation>Un fichier sans image propre reçoit le cover.jpg, folder.jpg ou front.jpg (ou .png) de son dossier</translation>
    </message>
    <message>
        <source>Merge: also write a cue sheet beside the merged file</source>
        <translation>Réunir : écrire aussi un fichier cue à côté</translation>
    </message>
    <message>
        <source>A converted copy of a whole library, kept in step with it:</source>
        <translation>Une copie convertie de toute une bibliothèque, tenue à jour :</translation>
    </message>
    <message>
        <source>Sync a Library...</source>
        <translation>Synchroniser une bibliothèque…</translation>
    </message>
    <message>
        <source>Takes these rules, as OK does, and opens the sync</source>
        <translation>Prend ces règles, comme OK, et ouvre la synchronisation</translation>
    </message>
</context>
<context>
    <name>CPageViewer</name>
    <message>
        <source>Sorvanta Help</source>
        <translation>Aide de Sorvanta</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>CPreviewPanel</name>
    <message>
        <source>Playing time</source>
        <translation>Temps de lecture</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>%1 / %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lire</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêt</translation>
    </message>
    <message>
        <source>Check Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Where the preview plays; move it to seek</source>
        <translation>Endroit de la lecture ; le déplacer pour y aller</translation>
    </message>
    <message>
        <source>The preview&apos;s volume</source>
        <translation>Volume de l’aperçu</translation>
    </message>
</context>
<context>
    <name>CRunSummary</name>
    <message>
        <source>These files could not be converted:</source>
        <translation>Ces fichiers n’ont pas pu être convertis :</translation>
    </message>
    <message>
        <source>Open output folder</source>
        <translation>Ouvrir le dossier de sortie</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>These sources are damaged; what could be decoded was kept:</source>
        <translation>Ces sources sont endommagées ; ce qui a pu être décodé a été conservé :</translation>
    </message>
</context>
<context>
    <name>CSettings</name>
    <message>
        <source>Loudness...</source>
        <translation>Sonie…</translation>
    </message>
    <message>
        <source>Same as source</source>
        <translation>Comme la source</translation>
    </message>
    <message>
        <source>1 Channel Mono</source>
        <translation>1 canal mono</translation>
    </message>
    <message>
        <source>2 Channel Stereo</source>
        <translation>2 canaux stéréo</translation>
    </message>
    <message>
        <source>5.1 Channel</source>
        <translation>5.1 canaux</translation>
    </message>
    <message>
        <source>FLAC as source</source>
        <translation>FLAC comme la source</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Default setting</source>
        <translation>Réglage par défaut</translation>
    </message>
    <message>
        <source>Format Preset:</source>
        <translation>Format prédéfini :</translation>
    </message>
    <message>
        <source>Encoder:</source>
        <translation>Encodeur :</translation>
    </message>
    <message>
        <source>Bit Rate:</source>
        <translation>Débit :</translation>
    </message>
    <message>
        <source>Sample Rate:</source>
        <translation>Fréquence :</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>Canaux :</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>How many files are converted at the same time; 1 converts them one after another. Automatic: the cores the program may run on, a quarter more and one</source>
        <translation>Nombre de fichiers convertis en même temps ; 1 les convertit l’un après l’autre. Automatique : les cœurs sur lesquels le programme peut tourner, un quart de plus et un</translation>
    </message>
    <message>
        <source>Files at once:</source>
        <translation>Fichiers à la fois :</translation>
    </message>
    <message>
        <source>Trim silence at the start and end</source>
        <translation>Couper le silence au début et à la fin</translation>
    </message>
    <message>
        <source>Leave out the silence (below -50 dB) before the sound of each task begins and after it ends, in Convert and Merge</source>
        <translation>Laisser de côté le silence (sous -50 dB) avant le son de chaque tâche et après sa fin, pour Convertir et Réunir</translation>
    </message>
    <message>
        <source>Cue sheets: sound before track 1 as track 0</source>
        <translation>Feuilles cue : son avant la piste 1 en piste 0</translation>
    </message>
    <message>
        <source>A hidden track (sound before the first track of a cue sheet, longer than a second) is added as track 0; otherwise it is left out. For sheets added from now on</source>
        <translation>Une piste cachée (son avant la première piste d&apos;une feuille cue, de plus d&apos;une seconde) est ajoutée en piste 0 ; sinon elle est laissée de côté. Pour les feuilles ajoutées désormais</translation>
    </message>
</context>
<context>
    <name>CSyncDialog</name>
    <message>
        <source>Sync a library</source>
        <translation>Synchroniser une bibliothèque</translation>
    </message>
    <message>
        <source>Library:</source>
        <translation>Bibliothèque :</translation>
    </message>
    <message>
        <source>the folder of your music</source>
        <translation>le dossier de votre musique</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Parcourir…</translation>
    </message>
    <message>
        <source>Choose the library folder</source>
        <translation>Choisir le dossier de la bibliothèque</translation>
    </message>
    <message>
        <source>the folder on the player, phone or card</source>
        <translation>le dossier sur le baladeur, le téléphone ou la carte</translation>
    </message>
    <message>
        <source>Choose the folder of the copy</source>
        <translation>Choisir le dossier de la copie</translation>
    </message>
    <message>
        <source>Profile:</source>
        <translation>Profil :</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>The profile and the settings of the main window</source>
        <translation>Le profil et les réglages de la fenêtre principale</translation>
    </message>
    <message>
        <source>Names:</source>
        <translation>Noms :</translation>
    </message>
    <message>
        <source>Set in Output rules</source>
        <translation>Fixés dans les règles de sortie</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Options :</translation>
    </message>
    <message>
        <source>Delete the outputs whose source is gone</source>
        <translation>Supprimer les sorties dont la source a disparu</translation>
    </message>
    <message>
        <source>Only files the sync wrote and nobody changed since are deleted, and the folders they leave empty</source>
        <translation>Seuls les fichiers écrits par la synchronisation et inchangés depuis sont supprimés, ainsi que les dossiers qu’ils laissent vides</translation>
    </message>
    <message>
        <source>Copy each folder&apos;s cover picture beside the outputs</source>
        <translation>Copier la pochette de chaque dossier à côté des sorties</translation>
    </message>
    <message>
        <source>cover.jpg, folder.jpg, front.jpg (or .png)</source>
        <translation>cover.jpg, folder.jpg, front.jpg (ou .png)</translation>
    </message>
    <message>
        <source>Copy the playlists (.m3u, .m3u8), their entries renamed</source>
        <translation>Copier les listes de lecture (.m3u, .m3u8), entrées renommées</translation>
    </message>
    <message>
        <source>Card-safe names (FAT and exFAT memory cards, USB sticks)</source>
        <translation>Noms sûrs pour cartes (FAT et exFAT, clés USB)</translation>
    </message>
    <message>
        <source>Characters such cards refuse, like : ? * &quot; &lt; &gt; |, are replaced</source>
        <translation>Les caractères refusés par ces cartes, comme : ? * &quot; &lt; &gt; |, sont remplacés</translation>
    </message>
    <message>
        <source>Copy as they are:</source>
        <translation>Copier tels quels :</translation>
    </message>
    <message>
        <source>Files the player plays already are copied, not converted</source>
        <translation>Les fichiers que le baladeur lit déjà sont copiés, pas convertis</translation>
    </message>
    <message>
        <source>Extensions copied as they are</source>
        <translation>Extensions copiées telles quelles</translation>
    </message>
    <message>
        <source>What the sync will do:</source>
        <translation>Ce que fera la synchronisation :</translation>
    </message>
    <message>
        <source>up to date</source>
        <translation>à jour</translation>
    </message>
    <message>
        <source>left alone</source>
        <translation>laissés</translation>
    </message>
    <message>
        <source>Sources without an output in the copy yet</source>
        <translation>Sources encore sans sortie dans la copie</translation>
    </message>
    <message>
        <source>Sources, or settings, changed since their output was made: converted again, the old output replaced once the new one is whole</source>
        <translation>Sources ou réglages modifiés depuis la sortie : convertis à nouveau, l’ancienne sortie remplacée une fois la nouvelle complète</translation>
    </message>
    <message>
        <source>Files copied as they are, cover pictures and playlists</source>
        <translation>Fichiers copiés tels quels, pochettes et listes de lecture</translation>
    </message>
    <message>
        <source>Outputs whose source is gone</source>
        <translation>Sorties dont la source a disparu</translation>
    </message>
    <message>
        <source>Outputs made from their source as it is now, with these settings</source>
        <translation>Sorties faites de leur source telle qu’elle est, avec ces réglages</translation>
    </message>
    <message>
        <source>Files in the copy the sync did not write, or that changed since: never touched</source>
        <translation>Fichiers de la copie que la synchronisation n’a pas écrits, ou modifiés depuis : jamais touchés</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>Carry out the sync shown above</source>
        <translation>Effectuer la synchronisation affichée ci-dessus</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Choose the library folder:</source>
        <translation>Choisir le dossier de la bibliothèque :</translation>
    </message>
    <message>
        <source>Choose the folder of the copy:</source>
        <translation>Choisir le dossier de la copie :</translation>
    </message>
    <message>
        <source>Choose the library folder and the folder of its copy.</source>
        <translation>Choisissez le dossier de la bibliothèque et celui de sa copie.</translation>
    </message>
    <message>
        <source>The library folder %1 does not exist.</source>
        <translation>Le dossier de la bibliothèque %1 n’existe pas.</translation>
    </message>
    <message>
        <source>Choose the folder of the copy.</source>
        <translation>Choisissez le dossier de la copie.</translation>
    </message>
    <message>
        <source>The copy&apos;s folder %1 is a file.</source>
        <translation>Le dossier de la copie %1 est un fichier.</translation>
    </message>
    <message>
        <source>The copy and the library must not lie in each other.</source>
        <translation>La copie et la bibliothèque ne doivent pas être l’une dans l’autre.</translation>
    </message>
    <message>
        <source>Scanning the library...</source>
        <translation>Examen de la bibliothèque…</translation>
    </message>
    <message numerus="yes">
        <source>Scanning the library: %n file(s) seen...</source>
        <translation>
            <numerusform>Examen de la bibliothèque : %n fichier vu…</numerusform>
            <numerusform>Examen de la bibliothèque : %n fichiers vus…</numerusform>
        </translation>
    </message>
    <message>
        <source>The sync can not begin: %1</source>
        <translation>La synchronisation ne peut pas commencer : %1</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) in the library: the copy is up to date.</source>
        <translation>
            <numerusform>%n fichier dans la bibliothèque : la copie est à jour.</numerusform>
            <numerusform>%n fichiers dans la bibliothèque : la copie est à jour.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) in the library: Start makes the copy match it.</source>
        <translation>
            <numerusform>%n fichier dans la bibliothèque : Démarrer met la copie à jour.</numerusform>
            <numerusform>%n fichiers dans la bibliothèque : Démarrer met la copie à jour.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n output(s) whose source is gone stay, as deleting is off.</source>
        <translation>
            <numerusform>%n sortie dont la source a disparu reste, la suppression étant désactivée.</numerusform>
            <numerusform>%n sorties dont la source a disparu restent, la suppression étant désactivée.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) in the way are left alone: the sync did not write them, or they changed since.</source>
        <translation>
            <numerusform>%n fichier gênant est laissé tel quel : la synchronisation ne l’a pas écrit, ou il a changé depuis.</numerusform>
            <numerusform>%n fichiers gênants sont laissés tels quels : la synchronisation ne les a pas écrits, ou ils ont changé depuis.</numerusform>
        </translation>
    </message>
    <message>
        <source>Syncing...</source>
        <translation>Synchronisation…</translation>
    </message>
    <message>
        <source>Copy to:</source>
        <translation>Copie dans :</translation>
    </message>
    <message>
        <source>to convert</source>
        <translation>à convertir</translation>
    </message>
    <message>
        <source>to replace</source>
        <translation>à remplacer</translation>
    </message>
    <message>
        <source>to copy</source>
        <translation>à copier</translation>
    </message>
    <message>
        <source>to delete</source>
        <translation>à supprimer</translation>
    </message>
    <message>
        <source>Scan again</source>
        <translation>Examiner à nouveau</translation>
    </message>
    <message>
        <source>Look at the library and the copy again, after they changed</source>
        <translation>Examiner à nouveau la bibliothèque et la copie, après un changement</translation>
    </message>
</context>
<context>
    <name>CueSheet</name>
    <message>
        <source>the cue sheet cannot be read</source>
        <translation>la feuille cue ne peut pas être lue</translation>
    </message>
    <message>
        <source>not a cue sheet with audio tracks</source>
        <translation>pas une feuille cue avec des pistes audio</translation>
    </message>
    <message>
        <source>its file %1 is missing</source>
        <translation>son fichier %1 est absent</translation>
    </message>
</context>
<context>
    <name>DesktopOpener</name>
    <message>
        <source>The folder %1 could not be opened: this desktop has no program set to open folders.</source>
        <translation>Impossible d’ouvrir le dossier %1 : aucun programme n&apos;est défini sur ce bureau pour ouvrir les dossiers.</translation>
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
        <source>its length is unknown</source>
        <translation>sa durée est inconnue</translation>
    </message>
    <message>
        <source>not a media file FFmpeg can read</source>
        <translation>pas un fichier multimédia que FFmpeg sait lire</translation>
    </message>
    <message>
        <source>no audio could be decoded</source>
        <translation>aucun son n’a pu être décodé</translation>
    </message>
    <message>
        <source>the output codec is not one Sorvanta writes</source>
        <translation>Sorvanta n’écrit pas ce codec de sortie</translation>
    </message>
    <message>
        <source>its codec, %1, has no place in a Matroska file, where a copy of it goes: convert it instead</source>
        <translation>son codec, %1, n’a pas sa place dans un fichier Matroska, où irait une copie : convertissez-le plutôt</translation>
    </message>
    <message>
        <source>its sound starts anew midway (as a chained Ogg file does), so it cannot be copied as one stream: convert it instead</source>
        <translation>son son recommence en cours de route (comme dans un fichier Ogg chaîné) et ne peut donc pas être copié en un seul flux : convertissez-le plutôt</translation>
    </message>
    <message>
        <source>its tags could not be written</source>
        <translation>ses étiquettes n’ont pas pu être écrites</translation>
    </message>
    <message>
        <source>its sound differs from the first input&apos;s in codec, codec settings, sample format, rate or channels: the original sound of both cannot be merged without re-encoding</source>
        <translation>son son diffère de celui de la première entrée par le codec, ses réglages, le format d’échantillon, la fréquence ou les canaux : le son d’origine des deux ne peut être réuni sans réencodage</translation>
    </message>
    <message>
        <source>not merged: another input&apos;s sound differs from the first&apos;s</source>
        <translation>non réuni : le son d’une autre entrée diffère de celui de la première</translation>
    </message>
    <message>
        <source>a picture too large for this format was left out</source>
        <translation>une image trop grande pour ce format a été laissée de côté</translation>
    </message>
    <message>
        <source>not audio</source>
        <translation>pas audio</translation>
    </message>
    <message>
        <source>the cue sheet could not be written</source>
        <translation>le fichier cue n’a pas pu être écrit</translation>
    </message>
</context>
<context>
    <name>MediaFiles</name>
    <message>
        <source>All files (*.*)</source>
        <translation>Tous les fichiers (*.*)</translation>
    </message>
    <message>
        <source>All audio files</source>
        <translation>Tous les fichiers audio</translation>
    </message>
    <message>
        <source>Advanced Audio Coding files(*.aac)</source>
        <translation>Fichiers Advanced Audio Coding(*.aac)</translation>
    </message>
    <message>
        <source>Advanced Interchange File Format(*.aiff)</source>
        <translation>Advanced Interchange File Format(*.aiff)</translation>
    </message>
    <message>
        <source>Audio Code 3 files(*.ac3)</source>
        <translation>Fichiers Audio Code 3(*.ac3)</translation>
    </message>
    <message>
        <source>Monkey&apos;s Audio Files(*.ape;*.cue)</source>
        <translation>Fichiers Monkey&apos;s Audio(*.ape;*.cue)</translation>
    </message>
    <message>
        <source>Sun AU Format(*.au)</source>
        <translation>Format Sun AU(*.au)</translation>
    </message>
    <message>
        <source>Free Lossless Audio Codec(*.flac)</source>
        <translation>Free Lossless Audio Codec(*.flac)</translation>
    </message>
    <message>
        <source>MP3 files(*.mp3)</source>
        <translation>Fichiers MP3(*.mp3)</translation>
    </message>
    <message>
        <source>Ogg Vorbis Audio Files(*.ogg)</source>
        <translation>Fichiers audio Ogg Vorbis(*.ogg)</translation>
    </message>
    <message>
        <source>Real Audio Files(*.ra;*.ram)</source>
        <translation>Fichiers Real Audio(*.ra;*.ram)</translation>
    </message>
    <message>
        <source>WAV Audio Files(*.wav)</source>
        <translation>Fichiers audio WAV(*.wav)</translation>
    </message>
    <message>
        <source>Windows Media Audio Files(*.wma)</source>
        <translation>Fichiers Windows Media Audio(*.wma)</translation>
    </message>
    <message>
        <source>CD Audio(*.cda)</source>
        <translation>CD audio(*.cda)</translation>
    </message>
    <message>
        <source>MPEG-4 Audio(*.m4a)</source>
        <translation>Audio MPEG-4(*.m4a)</translation>
    </message>
    <message>
        <source>All media files</source>
        <translation>Tous les fichiers multimédias</translation>
    </message>
    <message>
        <source>Flash files (*.flv)</source>
        <translation>Fichiers Flash (*.flv)</translation>
    </message>
    <message>
        <source>Real Media Files(*.rm;*.rmvb)</source>
        <translation>Fichiers Real Media(*.rm;*.rmvb)</translation>
    </message>
    <message>
        <source>QuickTime files(*.mov;*.qt)</source>
        <translation>Fichiers QuickTime(*.mov;*.qt)</translation>
    </message>
    <message>
        <source>AVI files(*.avi)</source>
        <translation>Fichiers AVI(*.avi)</translation>
    </message>
    <message>
        <source>MPEG files(*.mpg;*.mpeg)</source>
        <translation>Fichiers MPEG(*.mpg;*.mpeg)</translation>
    </message>
    <message>
        <source>Unprotected VOB files(*.vob)</source>
        <translation>Fichiers VOB non protégés(*.vob)</translation>
    </message>
    <message>
        <source>VCD files(*.dat)</source>
        <translation>Fichiers VCD(*.dat)</translation>
    </message>
    <message>
        <source>Matroska Video files(*.mkv)</source>
        <translation>Fichiers vidéo Matroska(*.mkv)</translation>
    </message>
    <message>
        <source>MP4 files(*.mp4;*.m4v)</source>
        <translation>Fichiers MP4(*.mp4;*.m4v)</translation>
    </message>
    <message>
        <source>3GP files(*.3gp;*.3g2;*.3gpp)</source>
        <translation>Fichiers 3GP(*.3gp;*.3g2;*.3gpp)</translation>
    </message>
    <message>
        <source>Windows Media files(*.asf;*.wmv)</source>
        <translation>Fichiers Windows Media(*.asf;*.wmv)</translation>
    </message>
    <message>
        <source>MOD files(*.mod)</source>
        <translation>Fichiers MOD(*.mod)</translation>
    </message>
    <message>
        <source>TOD files(*.tod)</source>
        <translation>Fichiers TOD(*.tod)</translation>
    </message>
    <message>
        <source>High-Definition files(*.mts;*.ts;*.m2t)</source>
        <translation>Fichiers haute définition(*.mts;*.ts;*.m2t)</translation>
    </message>
    <message>
        <source>Digital Video files(*.dv)</source>
        <translation>Fichiers Digital Video(*.dv)</translation>
    </message>
    <message>
        <source>NUT files(*.nut)</source>
        <translation>Fichiers NUT(*.nut)</translation>
    </message>
    <message>
        <source>Raw H.264 video files(*.h264)</source>
        <translation>Fichiers vidéo H.264 bruts(*.h264)</translation>
    </message>
    <message>
        <source>Nullsoft Stream Video(*.nsv)</source>
        <translation>Nullsoft Stream Video(*.nsv)</translation>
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
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>Le dossier %1 n’existe pas.</translation>
    </message>
</context>
<context>
    <name>OutputProfile</name>
    <message>
        <source>MP3 - MPEG Layer-3 Audio(*.MP3)</source>
        <translation>MP3 - MPEG Layer-3 Audio(*.MP3)</translation>
    </message>
    <message>
        <source>WMA -Windows Media Audio(*.wma)</source>
        <translation>WMA - Windows Media Audio(*.wma)</translation>
    </message>
    <message>
        <source>AAC - Advanced Audio Coding(*.m4a)</source>
        <translation>AAC - Advanced Audio Coding(*.m4a)</translation>
    </message>
    <message>
        <source>Opus - Opus Audio(*.opus)</source>
        <translation>Opus - Opus Audio(*.opus)</translation>
    </message>
    <message>
        <source>OGG - Ogg Vorbis Audio(*.ogg)</source>
        <translation>OGG - Ogg Vorbis Audio(*.ogg)</translation>
    </message>
    <message>
        <source>FLAC - Free Lossless Audio Codec(*.flac)</source>
        <translation>FLAC - Free Lossless Audio Codec(*.flac)</translation>
    </message>
    <message>
        <source>WAV - Waveform Audio, PCM(*.wav)</source>
        <translation>WAV - Audio Waveform, PCM(*.wav)</translation>
    </message>
    <message>
        <source>Original sound, no re-encoding (a clip is cut at whole packets)</source>
        <translation>Son d’origine, sans réencodage (un extrait est coupé à des paquets entiers)</translation>
    </message>
</context>
<context>
    <name>PowerOffCountdown</name>
    <message>
        <source>The computer will power off in %1 seconds.</source>
        <translation>L’ordinateur s’éteindra dans %1 secondes.</translation>
    </message>
</context>
<context>
    <name>PreviewTransport</name>
    <message>
        <source>Play</source>
        <translation>Lire</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
</context>
<context>
    <name>ProgramOptions</name>
    <message>
        <source>Usage: sorvanta [FILE...]
Converts the sound of audio and video files to MP3, WMA, AAC, Opus, Ogg Vorbis, FLAC or WAV. Each FILE is added to the task list.

Options:
  -h, --help     show this text
  -v, --version  show the version
</source>
        <translation>Utilisation : sorvanta [FICHIER...]
Convertit le son de fichiers audio et vidéo en MP3, WMA, AAC, Opus, Ogg Vorbis, FLAC ou WAV. Chaque FICHIER est ajouté à la liste des tâches.

Options :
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
        <source>Measuring loudness   %1%</source>
        <translation>Mesure de la sonie   %1 %</translation>
    </message>
    <message>
        <source>%1   %2% has completed</source>
        <translation>%1   %2 % effectués</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source> Ready</source>
        <translation> Prêt</translation>
    </message>
    <message>
        <source>%1% — Sorvanta</source>
        <translation>%1 % — Sorvanta</translation>
    </message>
    <message numerus="yes">
        <source>%1% done, %2 of %n task(s) completed</source>
        <translation>
            <numerusform>%1 % fait, %2 tâche sur %n terminée</numerusform>
            <numerusform>%1 % fait, %2 tâches sur %n terminées</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: stopped, the part converted so far is kept as %2</source>
        <translation>%1 : arrêté, la partie déjà convertie est gardée sous le nom %2</translation>
    </message>
    <message>
        <source>The part converted so far is kept as %1</source>
        <translation>La partie déjà convertie est gardée sous le nom %1</translation>
    </message>
    <message>
        <source>Damaged source: %1 s decoded</source>
        <translation>Source endommagée : %1 s décodées</translation>
    </message>
    <message>
        <source>Damaged source: %1 s of %2 s decoded</source>
        <translation>Source endommagée : %1 s décodées sur %2 s</translation>
    </message>
</context>
<context>
    <name>RunSummary</name>
    <message>
        <source>%1 in %2.</source>
        <translation>%1 en %2.</translation>
    </message>
    <message>
        <source>Conversion stopped</source>
        <translation>Conversion arrêtée</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Conversion terminée</translation>
    </message>
    <message numerus="yes">
        <source>%n completed</source>
        <translation>
            <numerusform>%n terminé</numerusform>
            <numerusform>%n terminés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n en échec</numerusform>
            <numerusform>%n en échec</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n stopped</source>
        <translation>
            <numerusform>%n arrêté</numerusform>
            <numerusform>%n arrêtés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n skipped</source>
        <translation>
            <numerusform>%n ignoré</numerusform>
            <numerusform>%n ignorés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n completed (%1 with a warning)</source>
        <translation>
            <numerusform>%n terminé (%1 avec un avertissement)</numerusform>
            <numerusform>%n terminés (%1 avec un avertissement)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RunTimeTexts</name>
    <message>
        <source>a few seconds left</source>
        <translation>encore quelques secondes</translation>
    </message>
    <message>
        <source>about %1 s left</source>
        <translation>encore environ %1 s</translation>
    </message>
    <message>
        <source>about %1 min left</source>
        <translation>encore environ %1 min</translation>
    </message>
    <message>
        <source>about %1 h %2 min left</source>
        <translation>encore environ %1 h %2 min</translation>
    </message>
    <message>
        <source>Paused, %1 elapsed</source>
        <translation>En pause, %1 écoulé</translation>
    </message>
    <message>
        <source>%1 elapsed, %2</source>
        <translation>%1 écoulé, %2</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>%1 elapsed, estimating...</source>
        <translation>%1 écoulé, estimation…</translation>
    </message>
</context>
<context>
    <name>SyncController</name>
    <message>
        <source>Copying covers, playlists and files as they are...</source>
        <translation>Copie des pochettes, des listes de lecture et des fichiers tels quels…</translation>
    </message>
    <message>
        <source>Finishing the copy...</source>
        <translation>Achèvement de la copie…</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>Sync stopped</source>
        <translation>Synchronisation arrêtée</translation>
    </message>
    <message>
        <source>Sync finished</source>
        <translation>Synchronisation terminée</translation>
    </message>
</context>
<context>
    <name>SyncReason</name>
    <message>
        <source>changed since the sync wrote it</source>
        <translation>modifié depuis la synchronisation</translation>
    </message>
    <message>
        <source>another output of the sync is in the way</source>
        <translation>une autre sortie de la synchronisation gêne</translation>
    </message>
    <message>
        <source>a file the sync did not write is in the way</source>
        <translation>un fichier non écrit par la synchronisation gêne</translation>
    </message>
    <message>
        <source>cannot read the playlist</source>
        <translation>liste de lecture illisible</translation>
    </message>
</context>
<context>
    <name>SyncSummary</name>
    <message numerus="yes">
        <source>%n converted</source>
        <translation>
            <numerusform>%n converti</numerusform>
            <numerusform>%n convertis</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n replaced</source>
        <translation>
            <numerusform>%n remplacé</numerusform>
            <numerusform>%n remplacés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n copied</source>
        <translation>
            <numerusform>%n copié</numerusform>
            <numerusform>%n copiés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n deleted</source>
        <translation>
            <numerusform>%n supprimé</numerusform>
            <numerusform>%n supprimés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n en échec</numerusform>
            <numerusform>%n en échec</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n left alone</source>
        <translation>
            <numerusform>%n laissé tel quel</numerusform>
            <numerusform>%n laissés tels quels</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n not done</source>
        <translation>
            <numerusform>%n non fait</numerusform>
            <numerusform>%n non faits</numerusform>
        </translation>
    </message>
    <message>
        <source>nothing changed</source>
        <translation>rien de changé</translation>
    </message>
    <message>
        <source>Sync: %1 in %2.</source>
        <translation>Synchronisation : %1 en %2.</translation>
    </message>
    <message>
        <source>The sync could not go on: %1</source>
        <translation>La synchronisation n’a pas pu continuer : %1</translation>
    </message>
    <message numerus="yes">
        <source>%n stopped</source>
        <translation>
            <numerusform>%n arrêté</numerusform>
            <numerusform>%n arrêtés</numerusform>
        </translation>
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
        <translation>Sortie</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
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
    <message>
        <source>Skipped</source>
        <translation>Ignoré</translation>
    </message>
    <message>
        <source>Converting %1%</source>
        <translation>Conversion %1 %</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pause</translation>
    </message>
    <message>
        <source>%1, track %2</source>
        <translation>%1, piste %2</translation>
    </message>
</context>
</TS>
