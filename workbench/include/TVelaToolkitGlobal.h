#ifndef TVELATOOLKITGLOBAL_H
#define TVELATOOLKITGLOBAL_H

// Qt interface identifier of the toolkit plug-in interface and the metadata IID
// that every toolkit of the system declares in Q_PLUGIN_METADATA.
#define TVelaToolkit_iid "org.scanbench.TVelaToolkit/1.0"
#define TVelaToolkit_metadata_iid "org.scanbench.TVelaToolkit"

#endif
